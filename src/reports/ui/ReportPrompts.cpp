// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/ReportPrompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

bool QtReportPrompts::ConfirmPrint(QPrinter& printer, QWidget* parent)
{
    // The dialog edits printer in place, and exec blocks until the dialog closes.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString QtReportPrompts::AskPdfPath(QWidget* parent, const QString& suggestedPath)
{
    // Qt returns an empty string when the user cancels.
    return QFileDialog::getSaveFileName(parent, QObject::tr("Save as PDF"), suggestedPath,
                                        QObject::tr("PDF files (*.pdf)"));
}

void QtReportPrompts::ShowMessage(QWidget* parent, const QString& text)
{
    // The warning box has an empty title.
    QMessageBox::warning(parent, QString(), text, QMessageBox::Ok);
}

ReportPrompts& DefaultReportPrompts()
{
    // A function-local static, built on the first call and shared by every later caller.
    static QtReportPrompts prompts;
    return prompts;
}
