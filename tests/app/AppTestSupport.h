#pragma once

#include "app/AppSettings.h"
#include "app/DesktopShell.h"
#include "app/Prompts.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

// Records every message and answers every question from primed answers; never shows a window.
class ScriptedPrompts : public Prompts {
public:
    void ShowMessage(const QString& text, bool warning = false) override
    {
        messages.append(text);
        lastWasWarning = warning;
    }
    SaveChoice AskSaveChanges(const QString& documentName) override
    {
        saveQuestions.append(documentName);
        if (saveAnswers.empty())
            return SaveChoice::Cancel;
        const SaveChoice answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    QString AskOpenFileName(const QString&) override { return openAnswer; }
    QString AskSaveFileName(const QString&, const QString&) override { return saveAnswer; }
    QString AskSaveFileNameOfType(const QString& suggestedPath, const QStringList& filters, int& chosenFilter) override
    {
        typedSaveQuestions.append(suggestedPath);
        typedSaveFilters = filters;
        chosenFilter = typedSaveFilterAnswer;
        return saveAnswer;
    }
    bool AskOkCancel(const QString& text, const QString& details) override
    {
        okCancelQuestions.append(text);
        okCancelDetails.append(details);
        return okCancelAnswer;
    }
    int RunDialog(QDialog& dialog) override
    {
        ++dialogsRun;
        return onDialog ? onDialog(dialog) : 0;
    }

    QStringList messages;
    bool lastWasWarning = false;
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
    int dialogsRun = 0;
    std::function<int(QDialog&)> onDialog;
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
