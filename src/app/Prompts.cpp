#include "app/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

void QtPrompts::ShowMessage(const QString& text, bool warning)
{
    if (warning) {
        QApplication::beep();
        QMessageBox::warning(m_parent, QApplication::applicationDisplayName(), text);
    } else {
        QMessageBox::information(m_parent, QApplication::applicationDisplayName(), text);
    }
}

bool QtPrompts::AskYesNo(const QString& question)
{
    return QMessageBox::question(m_parent, QApplication::applicationDisplayName(), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

Prompts::SaveChoice QtPrompts::AskSaveChanges(const QString& documentName)
{
    const auto answer = QMessageBox::warning(m_parent, QApplication::applicationDisplayName(),
                                             QStringLiteral("Save changes to %1?").arg(documentName),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return SaveChoice::Save;
    if (answer == QMessageBox::No)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

QString QtPrompts::AskOpenFileName(const QString& filter)
{
    return QFileDialog::getOpenFileName(m_parent, QStringLiteral("Open"), QString(), filter);
}

QString QtPrompts::AskSaveFileName(const QString& suggestedPath, const QString& filter)
{
    QFileDialog dialog(m_parent, QStringLiteral("Save As"), suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Patient files get ".txt" when typed without one; the risk file is saved as named.
    if (!filter.isEmpty())
        dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

int QtPrompts::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}
