// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/UserPrompts.h"

#include <deque>
#include <string>
#include <vector>

// Records every message and answers every question from primed answers; never waits for anyone.
class ScriptedUserPrompts : public UserPrompts {
public:
    void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) override
    {
        messages.push_back(text);
        kinds.push_back(kind);
    }
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        return Next(yesNoAnswers, yesNoDefault);
    }
    bool AskOkCancel(const std::string& question, const std::string& details = {}) override
    {
        questions.push_back(question);
        okCancelDetails.push_back(details);
        return Next(okCancelAnswers, true);
    }
    SaveChoice AskSaveChanges(const std::string& question) override
    {
        questions.push_back(question);
        return Next(saveAnswers, SaveChoice::Cancel);
    }

    int AskChoice(const std::string& title, const std::string& question,
                  const std::vector<std::string>& choices) override
    {
        choiceTitles.push_back(title);
        questions.push_back(question);
        return Next(choiceAnswers, static_cast<int>(choices.size()) - 1);
    }

    std::vector<std::string> messages;
    std::vector<MessageKind> kinds;     // of each message
    std::vector<std::string> questions; // every question, in the order asked
    std::vector<std::string> okCancelDetails;
    std::deque<bool> yesNoAnswers; // in turn; yesNoDefault once they run out
    bool yesNoDefault = false;
    std::deque<bool> okCancelAnswers;   // in turn; OK once they run out
    std::deque<SaveChoice> saveAnswers; // in turn; Cancel once they run out
    std::vector<std::string> choiceTitles;
    std::deque<int> choiceAnswers; // in turn; the last choice (Escape) once they run out

private:
    template <class T>
    static T Next(std::deque<T>& answers, T otherwise)
    {
        if (answers.empty())
            return otherwise;
        const T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
