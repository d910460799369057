// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

// How a message is shown: Warning adds the warning icon and sound.
enum class MessageKind { Information, Warning };

// The answer to "Save changes to <name>?", in the order of its buttons.
enum class SaveChoice { Save, Discard, Cancel };

// A question for a front end that asks with buttons of its own and cannot wait for the answer
// inside a call (the web page): its window's title, its text and one button per choice, the first
// the default, the last answering Escape.
struct PromptQuestion {
    std::string title;
    std::string text;
    std::vector<std::string> choices;
};

// The one way the program asks its user something or tells her something: message boxes and
// questions, in plain text. Each front end implements it once (the window with message boxes);
// tests implement it with scripted answers. Every call returns only after the user answered.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A message with a single OK button.
    virtual void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) = 0;
    // A question with Yes and No, No being the default (Return and Escape answer No unless the
    // user moved to Yes); true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // A question with OK and Cancel, OK being the default; true for OK. details, when not empty,
    // can be unfolded below the question.
    virtual bool AskOkCancel(const std::string& question, const std::string& details = {}) = 0;
    // A question on unsaved changes ("Save changes to families.txt?") with Yes (Save), No
    // (Discard) and Cancel.
    virtual SaveChoice AskSaveChanges(const std::string& question) = 0;
    // A question in a window titled title with one button for each of choices, the first being
    // the default and the last answering Escape; the index of the button pressed.
    virtual int AskChoice(const std::string& title, const std::string& question,
                          const std::vector<std::string>& choices) = 0;
};
