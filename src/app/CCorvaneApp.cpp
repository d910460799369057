// SPDX-License-Identifier: Apache-2.0
#include "app/CCorvaneApp.h"

#include "app/AppSettings.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/CStartupDlg.h"
#include "app/DesktopShell.h"
#include "app/KeyFilters.h"
#include "app/TerminationSignals.h"
#include "evaluation/Version.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/Prompts.h"
#include "patients/PatientFileIO.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <iostream>
#include <utility>

CCorvaneApp::CCorvaneApp(AppSettings& settings, Prompts& prompts, DesktopShell& shell)
    : m_settings(settings), m_prompts(prompts), m_shell(shell)
{
}

CCorvaneApp::~CCorvaneApp()
{
    // The window is destroyed explicitly before the key filter. The filter is unhooked only while
    // a QCoreApplication still exists, because removeEventFilter needs the application object.
    m_frame.reset();
    if (m_keyFilter && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(m_keyFilter.get());
}

CCorvaneApp::StartResult CCorvaneApp::InitInstance(const QString& fileToOpen)
{
    // Installed only once, even if InitInstance runs again.
    if (!m_keyFilter) {
        m_keyFilter = std::make_unique<CAppKeyFilter>();
        QCoreApplication::instance()->installEventFilter(m_keyFilter.get());
    }

    // The class comes from the primary screen's width in pixels and its logical horizontal dots
    // per inch.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetCurrentScreen(ClassifyScreen(screen->geometry().width(), static_cast<int>(screen->logicalDotsPerInchX())));
    // Developers force another screen class to look at its layouts.
    bool forced = false;
    // forced is set only when the variable is present and parses as an integer. A number that
    // FromNumber does not accept leaves the measured classification in place.
    const int forcedNumber = qEnvironmentVariableIntValue("CORVANE_SCREEN_CLASS", &forced);
    if (const std::optional<ScreenClass> forcedClass = ScreenClass::FromNumber(forcedNumber); forced && forcedClass)
        SetCurrentScreen({*forcedClass, forcedClass->ImpliesLargeFonts()});
    // The class is read back after any override, so the start-up screen and the form both use the
    // forced class.
    const ScreenClass screenClass = CurrentScreenClass();

    // A stored 0, or no value at all, shows the start-up screen.
    if (m_settings.ShowScreen() == 0) {
        CStartupDlg startup(m_settings, m_prompts, m_shell, CStartupDlg::StartupLayout(screenClass),
                            CStartupDlg::UsesSmallFonts(screenClass));
        if (m_prompts.RunDialog(startup) != QDialog::Accepted)
            return StartResult::Cancelled;
    }

    // The file is read completely before the window exists, so the form is built on it.
    PatientFile patients;
    if (!fileToOpen.isEmpty()) {
        if (const auto error = OpenPatientFile(patients, fileToOpen.toStdString())) {
            m_prompts.ShowMessage("Cannot open the patient file \"" + fileToOpen.toStdString() + "\".\n\n" + *error);
            return StartResult::Failed;
        }
    }

    // The window takes the loaded patients by move. The first callback reopens the start-up screen
    // from the form, and the second opens the help page.
    m_frame = std::make_unique<CMainFrame>(
        m_settings, m_prompts, std::move(patients), fileToOpen, nullptr,
        [this] {
            // Shown again from the form: compact only on the two small screen classes.
            const ScreenClass screenClass = CurrentScreenClass();
            // Unlike the first showing, which asks StartupLayout, this one chooses only between
            // Compact and Main.
            const auto layout =
                screenClass.UsesCompactLayout() ? CStartupDlg::Layout::Compact : CStartupDlg::Layout::Main;
            CStartupDlg again(m_settings, m_prompts, m_shell, layout, CStartupDlg::UsesSmallFonts(screenClass));
            m_prompts.RunDialog(again);
        },
        [this] { OpenHelpPage(m_prompts); });
    m_frame->ShowInitially();
    return StartResult::Running;
}

namespace {
// Saves the active modal dialog, or else the main window, once start-up has settled; taken is
// set then (start-up may still be in a dialog of its own, and the run must not wait after it).
void ScheduleScreenshot(const QString& path, bool& taken)
{
    // The timer fires in whichever event loop runs first, which may be a start-up dialog's loop
    // rather than the main one; hence taken, which RunCorvane checks.
    QTimer::singleShot(600, [path, &taken] {
        taken = true;
        // An active modal dialog wins; otherwise the first visible CMainFrame among the top-level
        // widgets is used.
        QWidget* target = QApplication::activeModalWidget();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (target == nullptr && w->isVisible() && qobject_cast<CMainFrame*>(w) != nullptr)
                target = w;
        }
        if (target != nullptr)
            target->grab().save(path);
        QCoreApplication::exit(0);
    });
}
} // namespace

int RunCorvane(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QString::fromStdString(CorvaneVersion()));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Breast cancer risk evaluation.\n\n"
                       "corvane --report N --output REPORT.pdf PATIENTS.txt writes the one-page report of patient N\n"
                       "(counted from 1) as a PDF without opening a window."));
    parser.addHelpOption();
    // Qt's own version option prints the first line only; the licence follows it.
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Displays version and licence information."));
    parser.addOption(versionOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Patient file to open (TXT files (*.txt))."),
                                 QStringLiteral("[file]"));
    QCommandLineOption settingsOption(QStringLiteral("settings"), QStringLiteral("Settings file."),
                                      QStringLiteral("FILE"));
    QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"), QStringLiteral("Save a picture of the window and quit."), QStringLiteral("FILE"));
    QCommandLineOption aboutOption(QStringLiteral("about"), QStringLiteral("Open the about box."));
    for (QCommandLineOption* option : {&settingsOption, &screenshotOption, &aboutOption}) {
        option->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*option);
    }
    parser.process(app);
    if (parser.isSet(versionOption)) {
        std::cout << "Corvane " << CorvaneVersion() << '\n' << kCorvaneLicenseLine << std::endl;
        // The exit status is 1 when writing to standard output failed, e.g. to a closed pipe.
        return std::cout ? 0 : 1;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        parser.showHelp(1);

    AppSettings settings(parser.isSet(settingsOption) ? parser.value(settingsOption) : AppSettings::DefaultPath());
    // Nobody answers a screenshot run or one on the offscreen platform: its notes go to standard
    // error, and a question ends it.
    const bool unattended =
        parser.isSet(screenshotOption) || QGuiApplication::platformName() == QLatin1String("offscreen");
    QtPrompts attendedPrompts;
    UnattendedPrompts unattendedPrompts;
    // Both prompt objects exist; the reference picks the unattended one for screenshot or
    // offscreen runs.
    QtPrompts& prompts = unattended ? unattendedPrompts : attendedPrompts;
    QtDesktopShell shell;
    CCorvaneApp corvane(settings, prompts, shell);

    bool screenshotTaken = false;
    // Scheduled before start-up, so the picture is also taken while a start-up dialog is blocking.
    if (parser.isSet(screenshotOption))
        ScheduleScreenshot(parser.value(screenshotOption), screenshotTaken);
    const CCorvaneApp::StartResult started = corvane.InitInstance(files.isEmpty() ? QString() : files.constFirst());
    // A question that went unanswered in an unattended run gives its own exit status, checked
    // before the start result.
    if (unattendedPrompts.Unanswered())
        return UnattendedPrompts::kUnansweredStatus;
    switch (started) {
    case CCorvaneApp::StartResult::Cancelled: return 0;
    case CCorvaneApp::StartResult::Failed: return 1;
    case CCorvaneApp::StartResult::Running: break;
    }
    // The picture was taken during start-up, so the event loop is not entered.
    if (screenshotTaken)
        return 0; // taken while start-up was still in a dialog
    prompts.SetParent(corvane.MainFrame());
    TerminationSignals termination;
    // The main window is the connection's context, so the handler runs on its thread and is
    // dropped if the window is destroyed.
    QObject::connect(&termination, &TerminationSignals::received, corvane.MainFrame(),
                     [&corvane] { corvane.MainFrame()->endWithoutQuestions(); });
    if (parser.isSet(aboutOption))
        QTimer::singleShot(0, corvane.MainFrame(), [&corvane] { corvane.MainFrame()->about(); });
    return QApplication::exec();
}
