// SPDX-License-Identifier: Apache-2.0
#include "app/KeyFilters.h"

#include "AppTestSupport.h"
#include "form/ui/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// Each row gives a translation mode, a key code and the code TranslateKey must return. Under
// SwapReturnTab, Return and Enter both become Tab and Tab becomes Return, while Backtab and
// letters pass unchanged. Under ReturnToTab, only Return and Enter change, so Tab and Escape stay
// as they are.
TEST(KeyFilters, TranslateKey)
{
    struct Row {
        KeyTranslation translation;
        int key, result;
    };
    const Row rows[] = {
        {KeyTranslation::SwapReturnTab, Qt::Key_Return, Qt::Key_Tab},
        {KeyTranslation::SwapReturnTab, Qt::Key_Enter, Qt::Key_Tab},
        {KeyTranslation::SwapReturnTab, Qt::Key_Tab, Qt::Key_Return},
        {KeyTranslation::SwapReturnTab, Qt::Key_Backtab, Qt::Key_Backtab},
        {KeyTranslation::SwapReturnTab, Qt::Key_A, Qt::Key_A},
        {KeyTranslation::ReturnToTab, Qt::Key_Return, Qt::Key_Tab},
        {KeyTranslation::ReturnToTab, Qt::Key_Enter, Qt::Key_Tab},
        {KeyTranslation::ReturnToTab, Qt::Key_Tab, Qt::Key_Tab},
        {KeyTranslation::ReturnToTab, Qt::Key_Escape, Qt::Key_Escape},
    };
    for (const Row& r : rows) {
        // The mode is printed as its integer value next to the key code, so a failing row can be
        // told apart from the others in the table.
        SCOPED_TRACE(::testing::Message() << static_cast<int>(r.translation) << " key " << r.key);
        EXPECT_EQ(TranslateKey(r.translation, r.key), r.result);
    }
}

namespace {
// A dialog with two entries and a default OK button, under the application's filter.
struct FilteredDialog {
    // own is optional: with nullopt the dialog gets no window translation of its own, which the
    // "other dialog" rows rely on. The filter is installed before any widget exists, so it sees
    // every event the dialog gets from the start.
    explicit FilteredDialog(std::optional<KeyTranslation> own)
    {
        // The filter is installed on the application, so it sees events for every object, not just
        // this dialog; the destructor must remove it before the member is destroyed.
        qApp->installEventFilter(&filter);
        auto* layout = new QVBoxLayout(&dialog);
        first = new QLineEdit(&dialog);
        second = new QLineEdit(&dialog);
        auto* ok = new QPushButton("OK", &dialog);
        // Being the default button lets an untranslated Return or Enter click OK; that click is
        // what the accepts column measures.
        ok->setDefault(true);
        // accept() sets the result to Accepted and hides the dialog, which is why the test checks
        // both result() and isVisible().
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(ok);
        // Attaches the per-window mode to this dialog so the application filter can apply it to
        // the dialog's keys.
        if (own)
            SetWindowKeyTranslation(&dialog, *own);
        dialog.show();
        // Activation and focus on the first entry are preconditions the test asserts before each
        // key, so each press starts from the same place.
        QApplication::setActiveWindow(&dialog);
        first->setFocus();
    }
    ~FilteredDialog() { qApp->removeEventFilter(&filter); }

    // Declared before dialog, so the filter is built first and destroyed last, after the dialog
    // and its child widgets.
    CAppKeyFilter filter;
    QDialog dialog;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};
} // namespace

// Checks the net outcome of one key press on the first entry: whether focus reached the second
// entry, and whether the dialog was accepted and hidden. For example, a ReturnToTab form moves
// focus on Return instead of pressing OK. The rows expect a SwapReturnTab dialog to behave like
// one with no translation of its own.
TEST(KeyFilters, NetEffectOfReturnAndTab)
{
    struct Row {
        const char* window;
        std::optional<KeyTranslation> own;
        Qt::Key key;
        bool focusMoves;
        bool accepts;
    };
    const Row rows[] = {
        {"other dialog", std::nullopt, Qt::Key_Return, false, true},
        {"other dialog", std::nullopt, Qt::Key_Enter, false, true},
        {"other dialog", std::nullopt, Qt::Key_Tab, true, false},
        {"patient form", KeyTranslation::ReturnToTab, Qt::Key_Return, true, false},
        {"patient form", KeyTranslation::ReturnToTab, Qt::Key_Tab, true, false},
        {"one-field dialog", KeyTranslation::SwapReturnTab, Qt::Key_Return, false, true},
        {"one-field dialog", KeyTranslation::SwapReturnTab, Qt::Key_Tab, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.window << " key " << r.key);
        // A fresh dialog per row means no result or focus carries over, and the filter it installs
        // is removed again when the iteration ends.
        FilteredDialog d(r.own);
        // If the window is not active or the entry lacks focus, the key would not go where the row
        // expects, so the row stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
        ASSERT_TRUE(d.first->hasFocus());
        QTest::keyClick(d.first, r.key);
        EXPECT_EQ(d.second->hasFocus(), r.focusMoves);
        EXPECT_EQ(d.dialog.result() == QDialog::Accepted, r.accepts);
        // An accepted dialog has been hidden by accept(), so its visibility must be the inverse of
        // accepts.
        EXPECT_EQ(d.dialog.isVisible(), !r.accepts);
    }
}

TEST(KeyFilters, ModifiedKeysAndOwnWidgetsPassThrough)
{
    FilteredDialog d(KeyTranslation::ReturnToTab);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
    // Shift+Tab goes back, Control+Return is not translated, ordinary keys type text.
    d.second->setFocus();
    QTest::keyClick(d.second, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(d.first->hasFocus());
    QTest::keyClicks(d.first, "u?");
    EXPECT_EQ(d.first->text(), "u?");
    // With Control held, Return must not act as Tab: focus stays on the first entry.
    QTest::keyClick(d.first, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(d.first->hasFocus());
}

// The swap belongs to the form: in the file dialogs and message boxes Return accepts and Escape
// cancels, as the toolkit has it, also with the application's filter installed.
TEST(KeyFilters, StandardDialogsKeepTheirKeys)
{
    CAppKeyFilter filter;
    qApp->installEventFilter(&filter);
    // The directory and a.txt are removed when the test ends. The file gives the Open dialog an
    // existing file to accept.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile(dir.filePath("a.txt")).open(QIODevice::WriteOnly));
    struct Row {
        const char* dialog;
        std::function<QDialog*()> make;
        QString typed; // into the file name entry
        Qt::Key key;
        // Held as int so it can hold both QDialog codes and the QMessageBox button that result()
        // reports for message boxes.
        int result;
        QString selected; // the file chosen, for the file dialogs
    };
    auto fileDialog = [&dir](QFileDialog::AcceptMode mode) {
        auto* d = new QFileDialog(nullptr, QStringLiteral("Save As"), dir.path(), QStringLiteral("TXT files (*.txt)"));
        // The non-native dialog is built from widgets, so findChild can reach its "fileNameEdit".
        // The txt default suffix turns "new" into new.txt.
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setAcceptMode(mode);
        d->setDefaultSuffix(QStringLiteral("txt"));
        return d;
    };
    auto messageBox = [](QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
        auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Corvane"),
                                    QStringLiteral("Remove patient 3?"), buttons);
        // The default button is the one Return should trigger; the question rows set it to No.
        box->setDefaultButton(byDefault);
        return box;
    };
    const Row rows[] = {
        {"Save As, Return after a name", [&] { return fileDialog(QFileDialog::AcceptSave); }, "new", Qt::Key_Return,
         QDialog::Accepted, dir.filePath("new.txt")},
        {"Open, Return after a name", [&] { return fileDialog(QFileDialog::AcceptOpen); }, "a.txt", Qt::Key_Return,
         QDialog::Accepted, dir.filePath("a.txt")},
        {"Save As, Escape", [&] { return fileDialog(QFileDialog::AcceptSave); }, "new", Qt::Key_Escape,
         QDialog::Rejected, QString()},
        {"message, Return", [&] { return messageBox(QMessageBox::Ok, QMessageBox::Ok); }, QString(), Qt::Key_Return,
         QMessageBox::Ok, QString()},
        {"question, Return takes the default",
         [&] { return messageBox(QMessageBox::Yes | QMessageBox::No, QMessageBox::No); }, QString(), Qt::Key_Return,
         QMessageBox::No, QString()},
        {"question, Escape", [&] { return messageBox(QMessageBox::Yes | QMessageBox::No, QMessageBox::No); }, QString(),
         Qt::Key_Escape, QMessageBox::No, QString()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dialog);
        // The dialog has no parent, so the unique_ptr owns it and deletes it at the end of each
        // row.
        std::unique_ptr<QDialog> dialog(r.make());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // Keys go to the widget holding focus, or to the dialog itself when nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
        // Only the file dialog rows type a name; the key then goes to the name entry.
        if (!r.typed.isEmpty()) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setFocus();
            QTest::keyClicks(name, r.typed);
            target = name;
        }
        QTest::keyClick(target, r.key);
        // Every row expects the dialog to close after the single key, whether accepted or
        // rejected.
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), r.result);
        // The chosen path is compared only for file dialogs with an expected name; for Save As it
        // includes the added .txt suffix.
        if (auto* files = qobject_cast<QFileDialog*>(dialog.get()); files && !r.selected.isEmpty()) {
            EXPECT_EQ(files->selectedFiles(), QStringList{r.selected});
        }
    }
    // Removed so later tests do not run under this filter.
    qApp->removeEventFilter(&filter);
}

// "Del" asks before removing, and Return answers the question's default, No.
TEST(KeyFilters, RemovalQuestionDefaultsToNo)
{
    CAppKeyFilter filter;
    qApp->installEventFilter(&filter);
    QtPrompts prompts;
    QString asked;
    // The callback receives the modal box and records its text if it is a QMessageBox. It then
    // presses Return on it and returns true.
    AnswerModal([&asked](QWidget* box) {
        if (auto* message = qobject_cast<QMessageBox*>(box))
            asked = message->text();
        QTest::keyClick(box, Qt::Key_Return);
        return true;
    });
    // False means Return chose the default No rather than Yes. The recorded text must match the
    // question word for word.
    EXPECT_FALSE(prompts.AskYesNo("Remove patient 3 (Ashk-03)?"));
    EXPECT_EQ(asked, "Remove patient 3 (Ashk-03)?");
    qApp->removeEventFilter(&filter);
}
