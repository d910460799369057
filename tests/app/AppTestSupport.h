// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/AppSettings.h"
#include "app/DesktopShell.h"
#include "app/FormServices.h"
#include "app/Prompts.h"
#include "form/FormDialogs.h"
#include "form/FormValues.h"
#include "patients/PatientFile.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Records every message and answers every question from primed answers; never shows a window.
class ScriptedPrompts : public Prompts {
public:
    void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) override
    {
        messages.append(QString::fromStdString(text));
        lastWasWarning = kind == MessageKind::Warning;
    }
    bool AskYesNo(const std::string& question) override
    {
        questions.append(QString::fromStdString(question));
        if (yesNoAnswers.empty())
            return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    SaveChoice AskSaveChanges(const std::string& documentName) override
    {
        saveQuestions.append(QString::fromStdString(documentName));
        if (saveAnswers.empty())
            return SaveChoice::Cancel;
        const SaveChoice answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    QString AskOpenFileName(const QString&) override { return openAnswer; }
    QString AskSaveFileName(const QString& suggestedPath, const QString&) override
    {
        suggestedPaths.append(suggestedPath);
        return saveAnswer;
    }
    QString AskSaveFileNameOfType(const QString& suggestedPath, const QStringList& filters, int& chosenFilter) override
    {
        typedSaveQuestions.append(suggestedPath);
        typedSaveFilters = filters;
        chosenFilter = typedSaveFilterAnswer;
        return saveAnswer;
    }
    bool AskOkCancel(const std::string& question, const std::string& details) override
    {
        okCancelQuestions.append(QString::fromStdString(question));
        okCancelDetails.append(QString::fromStdString(details));
        return okCancelAnswer;
    }
    int AskChoice(const std::string& title, const std::string& question,
                  const std::vector<std::string>& choices) override
    {
        choiceTitles.append(QString::fromStdString(title));
        choiceQuestions.append(QString::fromStdString(question));
        if (choiceAnswers.empty())
            return static_cast<int>(choices.size()) - 1;
        const int answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }
    int RunDialog(QDialog& dialog) override
    {
        ++dialogsRun;
        return onDialog ? onDialog(dialog) : 0;
    }

    QStringList messages;
    bool lastWasWarning = false;
    QStringList questions;         // yes/no questions asked
    std::deque<bool> yesNoAnswers; // answered in turn; No once they run out
    QStringList saveQuestions;
    std::deque<SaveChoice> saveAnswers;
    QString openAnswer;
    QString saveAnswer;
    QStringList typedSaveQuestions;
    QStringList typedSaveFilters;
    int typedSaveFilterAnswer = 0;
    QStringList okCancelQuestions;
    QStringList okCancelDetails;
    bool okCancelAnswer = true;
    QStringList suggestedPaths; // where each save dialog would have started
    int dialogsRun = 0;
    std::function<int(QDialog&)> onDialog;
    QStringList choiceTitles;
    QStringList choiceQuestions;
    std::deque<int> choiceAnswers; // answered in turn; the last choice (Escape) once they run out
};

class ScriptedShell : public DesktopShell {
public:
    bool OpenUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
    bool answer = true;
    QList<QUrl> opened;
};

// A scratch folder with its own settings file.
struct ScratchSettings {
    QTemporaryDir dir;
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(dir.filePath("settings.ini"));

    QString FilePath(const QString& name) const { return dir.filePath(name); }
};

// Writes text to path; false on failure.
bool WriteTextFile(const QString& path, const QByteArray& text);

// Answers a real modal dialog run with exec: from now on, whenever a modal widget is active,
// handler gets it, until handler returns true (it answered the one it waited for).
void AnswerModal(std::function<bool(QWidget*)> handler);

// The form's dialogs, answered from primed answers; every message and opened dialog is recorded.
class ScriptedFormDialogs : public FormDialogs {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        return yesNoAnswer;
    }
    void EditExtraRelatives(const std::string& title, RelativeGroup& group) override
    {
        extraRelativeTitles.push_back(title);
        if (editExtraRelatives)
            editExtraRelatives(group);
    }
    void EditNieces(const NieceDialogSisters&, NieceData&) override { opened.push_back("nieces"); }
    void EditCousins(PatientRecord&) override { opened.push_back("cousins"); }
    void EditHalfSisters(PatientRecord&) override { opened.push_back("half sisters"); }
    void EditGeneticTests(PatientRecord&) override { opened.push_back("genetic tests"); }
    int AskOvarianAge(int storedAge) override { return ageAnswer.value_or(storedAge); }
    int AskSecondBreastAge(int storedAge) override { return ageAnswer.value_or(storedAge); }
    std::optional<std::string> AskPatientIdToFind() override { return findAnswer; }
    void ShowFamilyView(const PatientRecord&) override { opened.push_back("family view"); }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool yesNoAnswer = false;
    std::vector<std::string> extraRelativeTitles;
    std::function<void(RelativeGroup&)> editExtraRelatives; // what the dialog leaves in the group
    std::vector<std::string> opened;
    std::optional<int> ageAnswer; // none: the stored age stays
    std::optional<std::string> findAnswer;
};

// The form's services: records what the form asks for and answers from primed values.
class ScriptedFormServices : public FormServices {
public:
    void DocumentModified() override { ++modified; }
    QString DocumentPath() const override { return documentPath; }
    void CalculateRisk(PatientFile& patients, const FormValues&, const QString& pdfFolder) override
    {
        calculated.push_back(patients.Current());
        pdfFolders.append(pdfFolder);
    }
    std::optional<QString> WriteRiskFile(PatientFile& patients, const QString& path,
                                         const RiskFileProgress& progress) override
    {
        riskFilePaths.append(path);
        riskFileFirstIds.push_back(patients.Record(0).id);
        progress(patients.Count(), patients.Count());
        return riskFileFailure;
    }
    void ShowStartupScreen() override { ++startupScreens; }

    int modified = 0;
    QString documentPath;
    std::vector<PatientRecord> calculated;
    QStringList pdfFolders;
    QStringList riskFilePaths;
    std::vector<std::string> riskFileFirstIds;
    std::optional<QString> riskFileFailure;
    int startupScreens = 0;
};
