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

class QWidget;
class UserPrompts;
// Shows the help page in a help window of the program's own, so that it needs no browser (one
// window, raised again when it is open; it does not keep the program running). A page that is
// missing is reported through prompts, naming the file.
void OpenHelpPage(UserPrompts& prompts);
// The help window while it exists, else nullptr.
QWidget* HelpWindow();
