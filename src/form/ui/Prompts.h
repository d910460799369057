// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/UserPrompts.h"

#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

// What the windows and dialogs ask beyond messages and questions: the file and print dialogs and
// the running of a prepared modal dialog. The Qt implementation shows real dialogs; tests
// substitute a scripted implementation that records messages and returns primed answers.
class Prompts : public UserPrompts {
public:
    // File dialogs on filter; an empty result means cancelled. title names the dialog's job
    // ("Import Pedigree", "Save Risk File").
    virtual QString AskOpenFileName(const QString& title, const QString& filter) = 0;
    // With a filter (patient files) a name typed without an extension gets ".txt"; without one the
    // name is taken as typed. An existing file is confirmed before it is replaced.
    virtual QString AskSaveFileName(const QString& title, const QString& suggestedPath, const QString& filter) = 0;
    // A save dialog offering several file types (filters, e.g. "PED files (*.ped)"), opened on
    // the one at chosenFilter; on return chosenFilter is the index of the type the user chose, and
    // a name typed without an extension gets that type's. An existing file is not confirmed here:
    // the caller refuses what it must first, then asks. An empty result means cancelled.
    virtual QString AskSaveFileNameOfType(const QString& title, const QString& suggestedPath,
                                          const QStringList& filters, int& chosenFilter) = 0;
    // The file dialog for a PDF report, starting from suggestedPath; the name is taken as typed.
    // An empty result means cancelled.
    virtual QString AskPdfPath(const QString& suggestedPath) = 0;
    // The platform's print dialog on printer; true when the user confirmed (the printer then
    // holds the chosen device and settings), false on cancel.
    virtual bool ConfirmPrint(QPrinter& printer) = 0;
    // Runs a prepared modal dialog and returns its QDialog::DialogCode.
    virtual int RunDialog(QDialog& dialog) = 0;
};

// Real message boxes and file dialogs, over the modal dialog that is open, else over the window
// set with SetParent.
class QtPrompts : public Prompts {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }

    void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) override;
    bool AskYesNo(const std::string& question) override;
    bool AskOkCancel(const std::string& question, const std::string& details = {}) override;
    SaveChoice AskSaveChanges(const std::string& question) override;
    int AskChoice(const std::string& title, const std::string& question,
                  const std::vector<std::string>& choices) override;
    QString AskOpenFileName(const QString& title, const QString& filter) override;
    QString AskSaveFileName(const QString& title, const QString& suggestedPath, const QString& filter) override;
    QString AskSaveFileNameOfType(const QString& title, const QString& suggestedPath, const QStringList& filters,
                                  int& chosenFilter) override;
    QString AskPdfPath(const QString& suggestedPath) override;
    bool ConfirmPrint(QPrinter& printer) override;
    int RunDialog(QDialog& dialog) override;

private:
    QWidget* Parent() const;

    QWidget* m_parent = nullptr;
};

// For a run that nobody can answer (a screenshot, the offscreen platform): messages go to
// standard error and the run goes on; a question is not asked but written to standard error
// with its cancelling answer taken (the last choice, No, Cancel, no file), and the run then ends
// with kUnansweredStatus as soon as it is back in its event loop. Prepared dialogs still run (a
// screenshot takes the one that is open).
class UnattendedPrompts : public QtPrompts {
public:
    static constexpr int kUnansweredStatus = 3;

    void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) override;
    bool AskYesNo(const std::string& question) override;
    bool AskOkCancel(const std::string& question, const std::string& details = {}) override;
    SaveChoice AskSaveChanges(const std::string& question) override;
    int AskChoice(const std::string& title, const std::string& question,
                  const std::vector<std::string>& choices) override;
    QString AskOpenFileName(const QString& title, const QString& filter) override;
    QString AskSaveFileName(const QString& title, const QString& suggestedPath, const QString& filter) override;
    QString AskSaveFileNameOfType(const QString& title, const QString& suggestedPath, const QStringList& filters,
                                  int& chosenFilter) override;
    QString AskPdfPath(const QString& suggestedPath) override;
    bool ConfirmPrint(QPrinter& printer) override;

    // Whether a question went unanswered: the run is to end with kUnansweredStatus.
    bool Unanswered() const { return m_unanswered; }

private:
    // Writes the question and what is taken for it, and ends the run.
    void Unanswerable(const std::string& question, const std::string& taken);

    bool m_unanswered = false;
};
