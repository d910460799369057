// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The modal questions the report dialogs ask. The Qt implementation shows the real dialogs;
// tests answer them with a scripted fake, so nothing ever waits for a user.
class ReportPrompts {
public:
    virtual ~ReportPrompts() = default;

    // The platform's print dialog on printer; true when the user confirmed (the printer then
    // holds the chosen device and settings), false on cancel.
    virtual bool ConfirmPrint(QPrinter& printer, QWidget* parent) = 0;
    // The file-saving dialog for a PDF report, starting from suggestedPath; the chosen path, or
    // an empty string on cancel.
    virtual QString AskPdfPath(QWidget* parent, const QString& suggestedPath) = 0;
    // A message box with a single OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
};

// The real dialogs.
class QtReportPrompts final : public ReportPrompts {
public:
    bool ConfirmPrint(QPrinter& printer, QWidget* parent) override;
    QString AskPdfPath(QWidget* parent, const QString& suggestedPath) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
};

// One shared QtReportPrompts for dialogs built without prompts of their own.
ReportPrompts& DefaultReportPrompts();
