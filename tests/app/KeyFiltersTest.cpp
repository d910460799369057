#include "app/KeyFilters.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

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
        SCOPED_TRACE(::testing::Message() << static_cast<int>(r.translation) << " key " << r.key);
        EXPECT_EQ(TranslateKey(r.translation, r.key), r.result);
    }
}

namespace {
// A dialog with two entries and a default OK button, under the application's filter.
struct FilteredDialog {
    explicit FilteredDialog(std::optional<KeyTranslation> own)
    {
        qApp->installEventFilter(&filter);
        auto* layout = new QVBoxLayout(&dialog);
        first = new QLineEdit(&dialog);
        second = new QLineEdit(&dialog);
        auto* ok = new QPushButton("OK", &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(ok);
        if (own)
            SetWindowKeyTranslation(&dialog, *own);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        first->setFocus();
    }
    ~FilteredDialog() { qApp->removeEventFilter(&filter); }

    CAppKeyFilter filter;
    QDialog dialog;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};
} // namespace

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
        FilteredDialog d(r.own);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
        ASSERT_TRUE(d.first->hasFocus());
        QTest::keyClick(d.first, r.key);
        EXPECT_EQ(d.second->hasFocus(), r.focusMoves);
        EXPECT_EQ(d.dialog.result() == QDialog::Accepted, r.accepts);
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
    QTest::keyClick(d.first, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(d.first->hasFocus());
}
