// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "ScriptedUserPrompts.h"
#include "form/ui/DialogEntries.h"

#include <QApplication>
#include <QDialog>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Collects the messages that the dialogs under test would show. The QApplication lives for the
// whole test program (DialogTestSupport.cpp).
class DialogTest : public ::testing::Test {
protected:
    UserPrompts& Messages() { return m_prompts; }

    // Shows the dialog without blocking, so that focus and visibility can be checked.
    static void Show(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowExposed(&dialog);
    }

    ScriptedUserPrompts m_prompts;
    std::vector<std::string>& m_messages = m_prompts.messages;
};
