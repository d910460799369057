// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/UserPrompts.h"

#include <QString>
#include <QStringList>

class QWidget;
class QDialog;

// What the window asks beyond messages and questions: the file dialogs and the running of a
// prepared modal dialog. The Qt implementation shows real dialogs; tests substitute a scripted
// implementation that records messages and returns primed answers.
class Prompts : public UserPrompts {
public:
    // File dialogs on filter; an empty result means cancelled.
    virtual QString AskOpenFileName(const QString& filter) = 0;
    // With a filter (patient files) a name typed without an extension gets ".txt"; without one the
    // name is taken as typed. An existing file is confirmed before it is replaced.
    virtual QString AskSaveFileName(const QString& suggestedPath, const QString& filter) = 0;
    // A save dialog offering several file types (filters, e.g. "PED files (*.ped)"), opened on
    // the one at chosenFilter; on return chosenFilter is the index of the type the user chose, and
    // a name typed without an extension gets that type's. An existing file is confirmed before it
    // is replaced. An empty result means cancelled.
    virtual QString AskSaveFileNameOfType(const QString& suggestedPath, const QStringList& filters,
                                          int& chosenFilter) = 0;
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
    SaveChoice AskSaveChanges(const std::string& documentName) override;
    int AskChoice(const std::string& title, const std::string& question,
                  const std::vector<std::string>& choices) override;
    QString AskOpenFileName(const QString& filter) override;
    QString AskSaveFileName(const QString& suggestedPath, const QString& filter) override;
    QString AskSaveFileNameOfType(const QString& suggestedPath, const QStringList& filters, int& chosenFilter) override;
    int RunDialog(QDialog& dialog) override;

private:
    QWidget* Parent() const;

    QWidget* m_parent = nullptr;
};
