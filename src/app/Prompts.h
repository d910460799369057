#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class QDialog;

// The modal questions and messages of the shell. The Qt implementation shows real dialogs;
// tests substitute a scripted implementation that records messages and returns primed answers.
class Prompts {
public:
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Prompts() = default;

    // A message box with one OK button. warning selects the warning icon and sound.
    virtual void ShowMessage(const QString& text, bool warning = false) = 0;
    // A question with Yes and No, No being the default button; true for Yes.
    virtual bool AskYesNo(const QString& question) = 0;
    // "Save changes to <name>?" with Yes, No and Cancel.
    virtual SaveChoice AskSaveChanges(const QString& documentName) = 0;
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
    // A question with OK and Cancel; true for OK. details, when given, can be unfolded below.
    virtual bool AskOkCancel(const QString& text, const QString& details = QString()) = 0;
    // Runs a prepared modal dialog and returns its QDialog::DialogCode.
    virtual int RunDialog(QDialog& dialog) = 0;
};

// Real message boxes and file dialogs, parented to parent when it is set.
class QtPrompts : public Prompts {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }

    void ShowMessage(const QString& text, bool warning = false) override;
    bool AskYesNo(const QString& question) override;
    SaveChoice AskSaveChanges(const QString& documentName) override;
    QString AskOpenFileName(const QString& filter) override;
    QString AskSaveFileName(const QString& suggestedPath, const QString& filter) override;
    QString AskSaveFileNameOfType(const QString& suggestedPath, const QStringList& filters, int& chosenFilter) override;
    bool AskOkCancel(const QString& text, const QString& details = QString()) override;
    int RunDialog(QDialog& dialog) override;

private:
    QWidget* m_parent = nullptr;
};
