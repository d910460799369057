// SPDX-License-Identifier: Apache-2.0
// The README's keyboard path: a new patient typed into the window from its empty form, then
// "Risks" (F9), "Print Preview" (Ctrl+P) and the print dialog (Ctrl+P), every key sent to the
// widget that has the focus, as the keyboard sends it.
#include "AppTestSupport.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"

#include <QApplication>
#include <QDialog>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KeyboardPath : public ::testing::Test {
protected:
    // One press of key (with the modifiers held) where the focus is: in the dialog open last, or
    // else in the window.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = Focus();
        ASSERT_NE(focus, nullptr) << "no focus before press " << presses + 1;
        ++presses;
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }
    // A letter or digit each.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            QWidget* focus = Focus();
            ASSERT_NE(focus, nullptr);
            ++presses;
            QTest::keyClick(focus, c);
        }
    }
    QWidget* Focus() const { return open.empty() ? QApplication::focusWidget() : open.back()->focusWidget(); }

    // The dialogs run as the window runs them, shown here with the focus on their first field as
    // the desktop gives it, and answered from the keyboard.
    bool Shown(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        if (!QTest::qWaitForWindowActive(&dialog) || QApplication::activeWindow() != &dialog)
            return false;
        for (QWidget* w = dialog.nextInFocusChain(); dialog.focusWidget() == nullptr && w != &dialog;
             w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisible())
                w->setFocus(Qt::TabFocusReason);
        }
        open.push_back(&dialog);
        return true;
    }

    ScratchSettings scratch;
    ScriptedPrompts prompts;
    int presses = 0;
    std::vector<QDialog*> open;
    QStringList dialogs; // the titles of the dialogs the keys opened, in order
};

} // namespace

TEST_F(KeyboardPath, ANewPatientWithAnAffectedMotherAndSisterAndABrca1ResultInThirtyKeys)
{
    CMainFrame frame(*scratch.settings, prompts);
    frame.ShowInitially();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    prompts.onDialog = [this](QDialog& dialog) {
        dialogs.append(dialog.windowTitle());
        if (!Shown(dialog))
            return 0;
        if (dialog.windowTitle() == "Genetic testing results") {
            Press(Qt::Key_Right);
            Press(Qt::Key_Right);
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            Press(Qt::Key_Return);
        } else if (dialog.windowTitle() == "Risks") {
            Press(Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(QTest::qWaitFor([this] { return dialogs.contains("Print Preview"); }, 3000));
        } else if (dialog.windowTitle() == "Print Preview") {
            Press(Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(QTest::qWaitFor([this] { return prompts.printDialogs > 0; }, 3000));
        }
        open.pop_back();
        dialog.hide();
        // The window under it is active again, as the desktop makes it.
        if (QWidget* under = dialog.parentWidget())
            QApplication::setActiveWindow(under->window());
        return dialog.result();
    };

    Type("A1");
    for (int k = 0; k < 4; ++k)
        Press(Qt::Key_Tab);
    Type("40");
    Press(Qt::Key_F6);
    Press(Qt::Key_Space);
    Press(Qt::Key_Tab);
    Type("45");
    for (int k = 0; k < 3; ++k)
        Press(Qt::Key_Tab);
    Type("1");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
    Press(Qt::Key_Tab);
    Type("42");
    Press(Qt::Key_G, Qt::AltModifier);
    // A button's key presses it as a click does, shown for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dialogs.isEmpty(); }, 3000));
    Press(Qt::Key_F9);

    EXPECT_EQ(presses, 30);
    EXPECT_EQ(dialogs, (QStringList{"Genetic testing results", "Risks", "Print Preview"}));
    EXPECT_EQ(prompts.printDialogs, 1);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
    const PatientRecord& r = frame.Document().Patients().Current();
    EXPECT_EQ(r.id, "A1");
    EXPECT_EQ(r.age, 40);
    EXPECT_EQ(r.mother.affectedBreast, 1);
    EXPECT_EQ(r.mother.age, 45);
    EXPECT_EQ(r.sisters.count, 1);
    EXPECT_EQ(r.sisters.members[0].affectedBreast, 1);
    EXPECT_EQ(r.sisters.members[0].age, 42);
    EXPECT_EQ(r.geneticTest, kTestBrca1);
}
