// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

#include <memory>

class AppSettings;
class CAppKeyFilter;
class CMainFrame;
class DesktopShell;
class Prompts;

// The application object: carries out start-up and owns the main window.
class CCorvaneApp {
public:
    CCorvaneApp(AppSettings& settings, Prompts& prompts, DesktopShell& shell);
    ~CCorvaneApp();

    // Start-up, in order: installs the application's key filter, classifies the primary screen
    // (SetCurrentScreen), shows the start-up screen unless "Show screen" is 1, reads the
    // file named on the command line (if any) and then builds and shows the main window on it.
    // Cancelled (no window) when the start-up screen is closed without "Evaluate"; Failed (no
    // window) when the file cannot be opened, reported with the file's name and the reason.
    enum class StartResult { Running, Cancelled, Failed };
    StartResult InitInstance(const QString& fileToOpen);

    // The main window once start-up is Running, else nullptr.
    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    AppSettings& m_settings;
    Prompts& m_prompts;
    DesktopShell& m_shell;
    std::unique_ptr<CAppKeyFilter> m_keyFilter;
    std::unique_ptr<CMainFrame> m_frame;
};

// The program: parses the command line ([file], --help), runs start-up and the event loop.
// Hidden options for developers: --settings FILE (another settings file), --about (opens the
// about box once the window is shown) and --screenshot FILE (saves a picture of the active
// dialog, or of the main window, shortly after start and quits). The environment variable
// CORVANE_SCREEN_CLASS (0 to 4) overrides the screen classification, to look at each layout.
int RunCorvane(int argc, char** argv);
