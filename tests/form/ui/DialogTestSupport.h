// SPDX-License-Identifier: Apache-2.0
#pragma once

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
    ShowMessageFn Messages()
    {
        return [this](const std::string& text) { m_messages.push_back(text); };
    }

    // Shows the dialog without blocking, so that focus and visibility can be checked.
    static void Show(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowExposed(&dialog);
    }

    std::vector<std::string> m_messages;
};
