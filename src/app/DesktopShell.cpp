// SPDX-License-Identifier: Apache-2.0
#include "app/DesktopShell.h"

#include "form/UserPrompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

bool QtDesktopShell::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QUrl ProgramDocumentUrl(const QString& fileName)
{
    return QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
}

QString HelpPagePath()
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("../share/corvane/help/corvane-help.html")));
}

void OpenHelpPage(DesktopShell& shell, UserPrompts& prompts)
{
    const QString path = HelpPagePath();
    if (!QFileInfo::exists(path)) {
        prompts.ShowMessage("The help page is not installed: " + path.toStdString(), MessageKind::Warning);
        return;
    }
    if (!shell.OpenUrl(QUrl::fromLocalFile(path)))
        prompts.ShowMessage("Could not open the help page " + path.toStdString() + " in a web browser.",
                            MessageKind::Warning);
}
