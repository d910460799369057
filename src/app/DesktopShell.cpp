// SPDX-License-Identifier: Apache-2.0
#include "app/DesktopShell.h"

#include "form/UserPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

bool QtDesktopShell::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QUrl ProgramDocumentUrl(const QString& fileName)
{
    // fileName is joined to the application's directory and turned into a file URL, without
    // checking that the file exists.
    return QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
}

QString HelpPagePath()
{
    // cleanPath resolves the "..", giving the share folder that lies beside the bin folder.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("../share/corvane/help/corvane-help.html")));
}

namespace {
// QPointer turns null once the window is deleted, by WA_DeleteOnClose, by its parent or at quit,
// so the checks below treat a closed window as absent.
QPointer<QDialog> g_helpWindow;
} // namespace

QWidget* HelpWindow()
{
    return g_helpWindow.data();
}

void OpenHelpPage(UserPrompts& prompts)
{
    const QString path = HelpPagePath();
    if (!QFileInfo::exists(path)) {
        prompts.ShowMessage("The help page is not installed: " + path.toStdString(), MessageKind::Warning);
        return;
    }
    // Over a modal dialog (the start-up screen) the window belongs to it, or the dialog would
    // block it; it then goes with that dialog.
    QWidget* modal = QApplication::activeModalWidget();
    // An open window that belongs to another widget than the current modal one is deleted and
    // rebuilt under that modal widget; with no modal widget, an existing window is kept whatever
    // its parent.
    if (g_helpWindow && modal != nullptr && g_helpWindow->parentWidget() != modal)
        delete g_helpWindow.data();
    if (!g_helpWindow) {
        auto* window = new QDialog(modal, Qt::Window);
        window->setObjectName(QStringLiteral("helpWindow"));
        window->setWindowTitle(QStringLiteral("Corvane Help"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The window does not count as a window whose closing ends the program.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(window);
        auto* browser = new QTextBrowser;
        browser->setObjectName(QStringLiteral("helpBrowser"));
        browser->setAccessibleName(QStringLiteral("Corvane Help"));
        browser->setOpenExternalLinks(true); // links out of the page go to the desktop's browser
        browser->setSource(QUrl::fromLocalFile(path));
        layout->addWidget(browser);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
        layout->addWidget(buttons);
        // The size is 760 by 640, bounded by nine tenths of the primary screen's available size.
        // For example, an 800 by 600 area gives 720 by 540.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->resize(QSize(760, 640).boundedTo(screen->availableSize() * 9 / 10));
        // Gone with the program, never keeping it open.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete g_helpWindow.data(); });
        g_helpWindow = window;
    }
    // The same calls show a new window and bring an existing one to the front.
    g_helpWindow->show();
    g_helpWindow->raise();
    g_helpWindow->activateWindow();
}
