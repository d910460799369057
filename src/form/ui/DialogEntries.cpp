#include "form/ui/DialogEntries.h"

#include "form/ScreenClass.h"
#include "form/ValueEntry.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

void DialogEntryReader::ReadIntEntry(QLineEdit* edit, int& value)
{
    if (!m_ok)
        return;
    const std::optional<int> parsed = ParseIntEntry(edit->text().toStdString());
    if (!parsed) {
        Fail(edit, kIntEntryMessage);
        return;
    }
    value = *parsed;
}

void DialogEntryReader::ReadCount(QLineEdit* edit, int& value)
{
    if (!m_ok)
        return;
    const std::optional<int> parsed = ParsePlainInt(edit->text().toStdString());
    if (!parsed) {
        Fail(edit, kPlainIntMessage);
        return;
    }
    value = *parsed;
}

void DialogEntryReader::ReadCheck(const QCheckBox* box, int& value)
{
    if (!m_ok)
        return;
    value = box->isChecked() ? 1 : 0;
}

void DialogEntryReader::Fail(QLineEdit* edit, const std::string& message)
{
    m_ok = false;
    if (m_showMessage)
        m_showMessage(message);
    // The focus goes back after the message so that closing the box does not take it away.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void FillText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

void FillIntEntry(QLineEdit* edit, int value) { FillText(edit, QString::fromStdString(FormatIntEntry(value))); }

void FillCount(QLineEdit* edit, int value) { FillText(edit, QString::number(value)); }

void FillCheck(QCheckBox* box, int value)
{
    const QSignalBlocker blocker(box);
    box->setChecked(value != 0);
}

QLineEdit* MakeNumberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    const QFontMetrics metrics(edit->font());
    edit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("-9999")) + 14);
    return edit;
}

QLineEdit* MakeReadOnlyEdit(QWidget* parent)
{
    QLineEdit* edit = MakeNumberEdit(parent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QCheckBox* MakeLeftTextCheck(const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

void ArrangeDialog(QDialog* dialog, QLayout* root, int screenClass)
{
    if (UsesCompactLayout(screenClass)) {
        QFont font = dialog->font();
        font.setPointSizeF(std::max(font.pointSizeF() - 1.5, 6.0));
        dialog->setFont(font);
        root->setContentsMargins(6, 6, 6, 6);
        root->setSpacing(3);
        for (QLayout* inner : dialog->findChildren<QLayout*>()) {
            if (inner != root)
                inner->setSpacing(3);
        }
    }
    root->setSizeConstraint(QLayout::SetFixedSize);
}
