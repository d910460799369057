// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/ui/Prompts.h"

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Records every message and answers every question from primed answers; never shows a window.
class ScriptedPrompts : public Prompts {
public:
    // Every message is kept in order, but lastWasWarning reflects only the latest one.
    void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) override
    {
        messages.append(QString::fromStdString(text));
        lastWasWarning = kind == MessageKind::Warning;
    }
    bool AskYesNo(const std::string& question) override
    {
        questions.append(QString::fromStdString(question));
        // An unprimed yes/no question is answered No, so a test that primes nothing sees each
        // question refused.
        if (yesNoAnswers.empty())
            return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    SaveChoice AskSaveChanges(const std::string& question) override
    {
        saveQuestions.append(QString::fromStdString(question));
        // Once saveAnswers is used up, every save question is answered Cancel.
        if (saveAnswers.empty())
            return SaveChoice::Cancel;
        const SaveChoice answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    int AskChoice(const std::string& title, const std::string& question,
                  const std::vector<std::string>& choices) override
    {
        choiceTitles.append(QString::fromStdString(title));
        choiceQuestions.append(QString::fromStdString(question));
        // When no answers are primed, the last index is returned, as Escape would choose. With no
        // choices this is -1.
        if (choiceAnswers.empty())
            return static_cast<int>(choices.size()) - 1;
        const int answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }
    // Every open dialog gets the same openAnswer, since nothing is consumed.
    QString AskOpenFileName(const QString& title, const QString&) override
    {
        fileDialogTitles.append(title);
        return openAnswer;
    }
    QString AskSaveFileName(const QString& title, const QString& suggestedPath, const QString&) override
    {
        // Each plain save dialog records its title and starting path and returns the same
        // saveAnswer.
        fileDialogTitles.append(title);
        suggestedPaths.append(suggestedPath);
        return saveAnswer;
    }
    QString AskSaveFileNameOfType(const QString& title, const QString& suggestedPath, const QStringList& filters,
                                  int& chosenFilter) override
    {
        fileDialogTitles.append(title);
        // The starting path goes to typedSaveQuestions rather than suggestedPaths. The filters are
        // overwritten, so only the latest call's list remains. chosenFilter is set from
        // typedSaveFilterAnswer on every call.
        typedSaveQuestions.append(suggestedPath);
        typedSaveFilters = filters;
        chosenFilter = typedSaveFilterAnswer;
        return saveAnswer;
    }
    bool AskOkCancel(const std::string& question, const std::string& details) override
    {
        okCancelQuestions.append(QString::fromStdString(question));
        okCancelDetails.append(QString::fromStdString(details));
        // Every question gets the same okCancelAnswer, which is OK unless a test changes it.
        return okCancelAnswer;
    }
    QString AskPdfPath(const QString& suggestedPath) override
    {
        pdfSuggestions.append(suggestedPath);
        return pdfPath;
    }
    // The printer's output goes to printToFile (a PDF), or the print dialog is cancelled when it
    // is empty.
    bool ConfirmPrint(QPrinter& printer) override
    {
        // Each print dialog is counted, including the ones cancelled below.
        ++printDialogs;
        if (printToFile.isEmpty())
            return false;
        // Setting PDF output with a file name makes the caller's printing write printToFile
        // instead of going to a printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
        return true;
    }
    int RunDialog(QDialog& dialog) override
    {
        ++dialogsRun;
        // Without onDialog every dialog returns 0, the value of QDialog::Rejected. With onDialog,
        // the test can act on the dialog and choose its result.
        return onDialog ? onDialog(dialog) : 0;
    }

    QStringList messages;
    QStringList fileDialogTitles;
    bool lastWasWarning = false;
    QStringList questions;         // yes/no questions asked
    std::deque<bool> yesNoAnswers; // answered in turn; No once they run out
    QStringList saveQuestions;
    std::deque<SaveChoice> saveAnswers;
    QString openAnswer;
    QString saveAnswer;
    // Holds the starting path of each typed save dialog, in order.
    QStringList typedSaveQuestions;
    QStringList typedSaveFilters;
    // Written to chosenFilter by each typed save dialog.
    int typedSaveFilterAnswer = 0;
    QStringList okCancelQuestions;
    QStringList okCancelDetails;
    bool okCancelAnswer = true;
    QStringList suggestedPaths; // where each save dialog would have started
    QString pdfPath;
    QStringList pdfSuggestions; // where each PDF dialog would have started
    QString printToFile;
    int printDialogs = 0;
    int dialogsRun = 0;
    QStringList choiceTitles;
    QStringList choiceQuestions;
    std::deque<int> choiceAnswers; // answered in turn; the last choice (Escape) once they run out
    // Receives each dialog RunDialog is given, and its return value becomes the dialog's result.
    std::function<int(QDialog&)> onDialog;
};
