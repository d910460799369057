// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QUrl>

// Opens documents and links with the desktop's registered application. Tests substitute an
// implementation that records the request and answers with a primed result.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // true when the desktop accepted the request.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

class QtDesktopShell : public DesktopShell {
public:
    bool OpenUrl(const QUrl& url) override;
};

// A document that ships next to the program, e.g. "Risk program details.doc". Only fixed names
// are passed here; the folder is the program's own, never one taken from outside input.
QUrl ProgramDocumentUrl(const QString& fileName);

// The help page installed with the program (share/corvane/help/corvane-help.html beside its bin
// folder, in the build tree as when installed).
QString HelpPagePath();

class UserPrompts;
// Opens the help page in the web browser; a page that is missing or that no browser opens is
// reported through prompts, naming the file.
void OpenHelpPage(DesktopShell& shell, UserPrompts& prompts);
