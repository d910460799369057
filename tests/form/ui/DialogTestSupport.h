#pragma once

#include "form/ui/DialogEntries.h"

#include <QApplication>
#include <QDialog>
#include <QSignalBlocker>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs dialogs offscreen with a QApplication and collects the messages they would show.
class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "form_ui_tests";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
    }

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
