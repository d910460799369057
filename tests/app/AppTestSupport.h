#pragma once

#include "app/AppSettings.h"
#include "app/DesktopShell.h"
#include "app/Prompts.h"

#include <QStringList>
#include <QWidget>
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
    bool AskYesNo(const QString& question) override
    {
        questions.append(question);
        if (yesNoAnswers.empty())
            return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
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
    QString AskSaveFileName(const QString& suggestedPath, const QString&) override
    {
        suggestedPaths.append(suggestedPath);
        return saveAnswer;
    }
    int RunDialog(QDialog& dialog) override
    {
        ++dialogsRun;
        return onDialog ? onDialog(dialog) : 0;
    }

    QStringList messages;
    bool lastWasWarning = false;
    QStringList questions;          // yes/no questions asked
    std::deque<bool> yesNoAnswers; // answered in turn; No once they run out
    QStringList saveQuestions;
    std::deque<SaveChoice> saveAnswers;
    QString openAnswer;
    QString saveAnswer;
    QStringList suggestedPaths; // where each save dialog would have started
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

// Answers a real modal dialog run with exec: from now on, whenever a modal widget is active,
// handler gets it, until handler returns true (it answered the one it waited for).
void AnswerModal(std::function<bool(QWidget*)> handler);
