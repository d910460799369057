// SPDX-License-Identifier: Apache-2.0
#include "form/PatientListCommands.h"

#include <algorithm>

namespace {

ListCommandResult Shown(const PatientFile& file)
{
    ListCommandResult result;
    // Defaults to a change to show; the full, only-one and not-found cases set it back to false.
    result.changed = true;
    result.patientNumber = file.CurrentIndex() + 1;
    result.patientCount = file.Count();
    return result;
}

} // namespace

ListCommandResult AddPatient(PatientFile& file, int maxPatients)
{
    if (file.Count() >= maxPatients) {
        ListCommandResult result = Shown(file);
        result.changed = false;
        result.modified = true;
        result.message = kPatientFileFullMessage;
        return result;
    }
    // Grows only when the storage is exactly full: with 200 records in room for 200, the room
    // becomes 300, so the next 100 appends fit.
    if (static_cast<std::size_t>(file.Count()) == file.Capacity())
        file.Reserve(file.Count() + 100);
    file.Append({PatientRecord{}});
    file.SetCurrentIndex(file.Count() - 1);
    ListCommandResult result = Shown(file);
    result.modified = true;
    return result;
}

ListCommandResult RemovePatient(PatientFile& file)
{
    // The command refuses to remove the last record, so the file is never emptied here and the
    // current index stays valid.
    if (file.Count() <= 1) {
        ListCommandResult result = Shown(file);
        result.changed = false;
        result.modified = true;
        result.message = kOnlyOnePatientMessage;
        return result;
    }
    // Shown then reads whatever current index PatientFile leaves after the removal.
    file.Remove(file.CurrentIndex());
    ListCommandResult result = Shown(file);
    result.modified = true;
    return result;
}

std::string RemovePatientQuestion(int patientNumber, const std::string& id)
{
    std::string question = "Remove patient " + std::to_string(patientNumber);
    if (!id.empty())
        question += " (" + id + ")";
    return question + "?";
}

ListCommandResult SortPatients(PatientFile& file)
{
    file.SortById();
    ListCommandResult result = Shown(file);
    result.modified = true;
    return result;
}

ListCommandResult FindPatient(PatientFile& file, const std::string& id)
{
    // A negative result means no id matched; the current record and the modified state stay
    // untouched.
    const int found = file.Find(id);
    if (found < 0) {
        ListCommandResult result = Shown(file);
        result.changed = false;
        result.message = kNoMatchingIdMessage;
        return result;
    }
    file.SetCurrentIndex(found);
    return Shown(file);
}

int ScrollTarget(ScrollAction action, int thumbPosition, int currentNumber, int patientCount)
{
    int target = currentNumber;
    switch (action) {
    case kScrollLineLeft: target = currentNumber - 1; break;
    case kScrollLineRight: target = currentNumber + 1; break;
    case kScrollPageLeft: target = currentNumber - 10; break;
    case kScrollPageRight: target = currentNumber + 10; break;
    case kScrollThumb: target = thumbPosition; break;
    }
    // max keeps the range valid when patientCount is 0. Current 5 with PageLeft gives -5, clamped
    // to 1; current 95 of 100 with PageRight gives 105, clamped to 100.
    return std::clamp(target, 1, std::max(1, patientCount));
}

ListCommandResult GoToPatient(PatientFile& file, int patientNumber)
{
    std::string message;
    // The message is set before clamping so it reflects the number as typed: 0 shows record 1 and
    // 12 of 10 shows record 10, both with the message.
    if (patientNumber < 1 || patientNumber > file.Count())
        message = kNumberOutOfRangeMessage;
    file.SetCurrentIndex(std::clamp(patientNumber, 1, file.Count()) - 1);
    ListCommandResult result = Shown(file);
    result.message = message;
    return result;
}
