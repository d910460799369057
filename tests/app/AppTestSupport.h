// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "ScriptedPrompts.h"
#include "app/AppSettings.h"
#include "app/DesktopShell.h"
#include "app/FormServices.h"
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
    std::optional<QString> RunRiskFile(PatientFile& patients, const QString& path, const RiskFileProgress& progress,
                                       RiskFileEnd& end) override
    {
        riskFilePaths.append(path);
        riskFileFirstIds.push_back(patients.Record(0).id);
        progress(patients.Count(), patients.Count());
        end = {riskFileFailure ? RiskFileEnd::Outcome::Failed : RiskFileEnd::Outcome::Written, "risks.txt",
               patients.Count(), 0};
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
