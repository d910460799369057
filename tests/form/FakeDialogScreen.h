// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogScreen.h"

#include <string>
#include <vector>

// A dialog's fields as plain values. Tests type into texts and choices as a user would, then
// call the controller's action; everything the controller shows lands here.
class FakeDialogScreen : public DialogScreen {
public:
    explicit FakeDialogScreen(int fieldCount)
        : texts(static_cast<std::size_t>(fieldCount)), choices(static_cast<std::size_t>(fieldCount), 0),
          enabled(static_cast<std::size_t>(fieldCount), true)
    {
    }

    std::vector<std::string> texts;
    std::vector<int> choices;
    std::vector<bool> enabled;
    std::vector<std::string> messages;
    int focus = -1;

    std::string Text(int field) const override { return texts.at(Index(field)); }
    int Choice(int field) const override { return choices.at(Index(field)); }
    void ShowText(int field, const std::string& text) override { texts.at(Index(field)) = text; }
    void ShowChoice(int field, int choice) override { choices.at(Index(field)) = choice; }
    void SetEnabled(int field, bool on) override { enabled.at(Index(field)) = on; }
    void FocusField(int field) override { focus = field; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    void Type(int field, const std::string& text) { texts.at(Index(field)) = text; }
    void Tick(int field, bool ticked) { choices.at(Index(field)) = ticked ? 1 : 0; }
    bool Enabled(int field) const { return enabled.at(Index(field)); }

private:
    static std::size_t Index(int field) { return static_cast<std::size_t>(field); }
};
