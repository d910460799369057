// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogDescription.h"
#include "form/DialogScreen.h"

// The one-field dialogs that ask for one age (an IntEntry) of a relative: "Age at ovarian
// cancer" and "Age at which second breast affected". Built with the stored age, which Start
// shows; Value() is the age read by OK, or the stored age when the dialog was closed in any
// other way. An invalid entry on OK is reported and keeps the dialog open with the focus on it.
class AgeEntryController {
public:
    static constexpr int kAgeField = 0;
    static constexpr int kFieldCount = 1;

    enum Question : int { kOvarianAge, kSecondBreastAge };
    // The dialog asking question: its title and its one entry.
    static DialogDescription Description(Question question);

    // screen must outlive the controller.
    AgeEntryController(int storedAge, DialogScreen& screen) : m_screen(screen), m_value(storedAge) {}

    void Start();
    // OK: reads the age; true when the dialog may close.
    bool Accept();
    int Value() const { return m_value; }

private:
    DialogScreen& m_screen;
    int m_value;
};
