// SPDX-License-Identifier: Apache-2.0
#include "app/DesktopShell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

bool QtDesktopShell::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QUrl ProgramDocumentUrl(const QString& fileName)
{
    return QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
}
