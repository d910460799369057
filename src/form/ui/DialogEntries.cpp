// SPDX-License-Identifier: Apache-2.0
#include "form/ui/DialogEntries.h"

#include "form/ui/ScreenFit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

// The stretch added first takes all spare width, so the OK button sits at the right edge of the
// row; the button is created with dialog as its parent.
QPushButton* AddOkButtonRow(QDialog* dialog, QBoxLayout* root)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    buttons->addWidget(ok);
    root->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

void FillText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

QLineEdit* MakeNumberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    const QFontMetrics metrics(edit->font());
    // The width is the advance of five characters in the entry's own font plus a fixed 14 pixels,
    // so a larger dialog font gives a wider entry.
    edit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("-9999")) + 14);
    return edit;
}

QLineEdit* MakeReadOnlyEdit(QWidget* parent)
{
    QLineEdit* edit = MakeNumberEdit(parent);
    edit->setReadOnly(true);
    // Without focus, Tab and Return navigation pass over the read-only entry instead of stopping
    // on a value that cannot be changed.
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QCheckBox* MakeLeftTextCheck(const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    // Right-to-left direction places the text on the left of the indicator while the text itself
    // still reads left to right.
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

void ArrangeDialog(QDialog* dialog, QLayout* root, ScreenClass screenClass)
{
    if (screenClass.UsesCompactLayout()) {
        QFont font = dialog->font();
        // The font shrinks by 1.5 points but never below 6: a 9-point font becomes 7.5 points, and
        // a 7-point font stops at 6.
        font.setPointSizeF(std::max(font.pointSizeF() - 1.5, 6.0));
        dialog->setFont(font);
        root->setContentsMargins(6, 6, 6, 6);
        root->setSpacing(3);
        // findChildren is recursive, so every nested row or column layout gets the same tight
        // spacing as root.
        for (QLayout* inner : dialog->findChildren<QLayout*>()) {
            if (inner != root)
                inner->setSpacing(3);
        }
    }
    // A dialog larger than the screen scrolls its fields above its buttons.
    if (ScrollAllButLastItem(*dialog, qobject_cast<QBoxLayout*>(root)))
        return;
    // Reached only when no scrolling was set up: the fixed size constraint makes the dialog take
    // exactly its layout's size and cannot be resized by the user.
    root->setSizeConstraint(QLayout::SetFixedSize);
}
