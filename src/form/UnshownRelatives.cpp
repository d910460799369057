// SPDX-License-Identifier: Apache-2.0
#include "form/UnshownRelatives.h"

#include <algorithm>
#include <optional>

namespace {

std::string Members(const std::string& noun, int first, int last)
{
    // "niece", 3, 3 gives "niece 3", and "niece", 4, 5 gives "nieces 4 to 5".
    if (first == last)
        return noun + " " + std::to_string(first);
    return noun + "s " + std::to_string(first) + " to " + std::to_string(last);
}

} // namespace

std::string UnshownMembersNote(const std::string& who, const std::string& noun, int shownMembers,
                               const RelativeGroup& group, int newCount)
{
    // A count above kGroupCapacity is read as kGroupCapacity.
    const int held = std::min(group.count, kGroupCapacity);
    if (held <= shownMembers)
        return {};
    std::string note = who + ": ";
    // With 2 shown, 5 held and newCount 3, keptUpTo is 3: niece 3 keeps what she holds, and nieces
    // 4 to 5 will no longer be counted. A newCount of 8 clamps to 5 and keeps all three.
    const int keptUpTo = std::clamp(newCount, shownMembers, held);
    if (keptUpTo > shownMembers)
        note += Members(noun, shownMembers + 1, keptUpTo)
                + (keptUpTo == shownMembers + 1 ? ", not shown here, keeps what she holds"
                                                : ", not shown here, keep what they hold");
    if (keptUpTo < held) {
        if (keptUpTo > shownMembers)
            note += "; ";
        note += Members(noun, keptUpTo + 1, held) + ", not shown here, will no longer be counted";
    }
    return note + ".";
}

bool UnshownRelativesNotice::Confirm(DialogScreen& screen, const std::vector<std::string>& notes)
{
    std::string text;
    for (const std::string& note : notes) {
        if (note.empty())
            continue;
        text += note + "\n";
    }
    // Only empty notes, or none, leave nothing to confirm.
    if (text.empty())
        return true;
    if (const std::optional<bool> answer = screen.AskOkCancel(
            text + "\nPress OK to store your changes, or Cancel to leave these relatives as they were."))
        return *answer;
    // A screen that cannot wait for the answer keeps the dialog open; its own Cancel button
    // leaves the relatives as they were.
    if (text == m_shown)
        return true;
    // Remembering the text makes the next call with the same notes return true; different notes
    // are shown again.
    m_shown = text;
    screen.ShowMessage(text
                       + "\nPress OK again to store your changes, or Cancel to leave these relatives as they were.");
    return false;
}
