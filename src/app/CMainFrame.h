// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/PatientDocument.h"
#include "patients/PatientFile.h"
#include "reports/ScreenClass.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AppSettings;
class CCorvaneView;
class PatientListPanel;
class QDockWidget;
class QLabel;
class ViewServices;
class Prompts;
class QAction;
class QMenu;
class QTimer;
class QToolBar;

// The single top-level window: menu, toolbar, status bar and the patient form. It owns the
// patient document and the form view that shows it, asks to save a changed file before New, Open and Exit, keeps the
// four most recent files and stores its placement in "Settings"/"WindowPos" when it closes
// (also when the close is then cancelled).
//
// No work is lost: while the list has unsaved changes a recovery copy is kept in the settings'
// recovery folder (AppSettings::RecoveryFolder), written at once when the form commits an edit
// and within two seconds of any other change; a clean exit removes it. Opening a file (also the
// one given at start-up, and an untitled start) offers a copy a Corvane that did not close
// normally left for it. The document locks the files it opens (PatientDocument).
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // patients is the list the form starts with; path is the file it came from (empty for a new
    // file). startupScreen shows the start-up screen again, for the form's "Show start up
    // screen"; help opens the help page (Help > "Corvane Help").
    CMainFrame(AppSettings& settings, Prompts& prompts, PatientFile patients = PatientFile(),
               const QString& path = QString(), QWidget* parent = nullptr, std::function<void()> startupScreen = {},
               std::function<void()> help = {});
    ~CMainFrame() override;

    PatientDocument& Document() { return m_document; }
    CCorvaneView* View() const { return m_view; }
    // The patient list beside the form and the dock that holds it (View > "Patient List").
    PatientListPanel* PatientList() const { return m_list; }
    QDockWidget* PatientListDock() const { return m_listDock; }
    // The status bar's lasting text: "Ready", or how the last risk file ended.
    QLabel* StatusText() const { return m_statusText; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The action with the given object name, e.g. "actionFileNew" or "toolAddPatient".
    QAction* Action(const QString& objectName) const;

    // Shows the window at its saved placement, or where the platform chooses when none is valid;
    // never larger than the screen's available area.
    void ShowInitially();

    // The size the window opens at without a saved placement, before it is fitted to the screen:
    // room for the whole form of the screen class's arrangement (about 1024 x 768 or 800 x 600).
    static QSize DefaultSize(ScreenClass screenClass);
    // Whether the patient list is shown at start on a screen whose free area is that wide:
    // when the form's default width and the list's fit beside each other.
    static bool ListFitsBesideForm(int availableWidth, ScreenClass screenClass);
    static constexpr int kListWidth = 260;

    // The folder a file dialog starts in for a file not saved yet: the user's documents folder
    // (the home folder when there is none).
    static QString DocumentsFolder();

    // The file types of the open and save dialogs for patient files, of "Import Pedigree..." and,
    // in the order of PedigreeFormat, of "Export Pedigree...".
    static constexpr const char* kPatientFileFilter = "TXT files (*.txt)";
    static constexpr const char* kPedigreeImportFilter = "CanRisk or BOADICEA files (*.txt);;All files (*)";
    static QStringList PedigreeExportFilters();

    bool newFile();
    // Asks to save changes, then for a file to open.
    void openWithDialog();
    // Opens path without asking; a refused file is reported and changes nothing.
    bool openFile(const QString& path);
    bool save();
    bool saveAs();
    // File > "Import Pedigree...": asks for a pedigree file and adds its families as patients.
    void importPedigree();
    // File > "Export Pedigree...": asks where and as which type to write the current patient.
    void exportPedigree();
    void about();
    // Help > "Corvane Help" and "Keyboard Shortcuts".
    void help();
    void keyboardShortcuts();
    // F6: the focus goes from the personal factors to the family, to the patient list (when
    // shown) and back to the personal factors.
    void nextPane();
    // Help > "Keyboard Shortcuts": each key (as the menus show it) and what it does; the menus'
    // keys are read from their actions.
    std::vector<std::pair<QString, QString>> Shortcuts() const;
    // Edit > Undo and Redo: the form is committed first (an invalid entry stops them), then the
    // step is undone or redone and its patient shown.
    void undo();
    void redo();
    // The program is ended from outside (SIGTERM, SIGHUP): a close without questions. The
    // recovery copy is written when the list has unsaved changes and removed otherwise, the
    // window's placement is kept, and every event loop (an open dialog's too) ends with status
    // 0; the lock goes with the document.
    void endWithoutQuestions();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void createPatientList();
    bool maybeSave();
    void setCurrentFile(const QString& path);
    void updateRecentFileActions();
    void openRecentFile();
    void updateTitle();
    void writePlacement();
    QString DocumentPath() const;
    // The Edit menu's Undo and Redo texts and states, as the history stands.
    void updateUndoActions();
    // Writes the recovery copy now (the timer's and the history's call).
    void writeRecoveryCopy();

    AppSettings& m_settings;
    Prompts& m_prompts;
    PatientDocument m_document;
    CCorvaneView* m_view = nullptr;
    std::unique_ptr<ViewServices> m_services;
    std::function<void()> m_help;
    PatientListPanel* m_list = nullptr;
    QDockWidget* m_listDock = nullptr;
    QLabel* m_statusText = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    std::array<QAction*, 4> m_recentActions{};
    QTimer* m_recoveryTimer = nullptr;
    bool m_recoveryFailureShown = false;
    bool m_endingWithoutQuestions = false;
};
