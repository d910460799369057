// SPDX-License-Identifier: Apache-2.0
#include "app/CMainFrame.h"

#include "app/AppIcons.h"
#include "app/AppSettings.h"
#include "app/CAboutDlg.h"
#include "app/CCorvaneView.h"
#include "app/PatientListPanel.h"
#include "app/ViewServices.h"
#include "app/WindowPlacement.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/Prompts.h"
#include "form/ui/ScreenFit.h"
#include "patients/PatientFileGuard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {
// The program name that updateTitle puts after the document's title.
const char kFrameTitle[] = "Corvane";

// prompt is "status-bar prompt\ntool tip"; without a line break the whole text is the prompt.
QAction* MakeAction(QObject* parent, const char* objectName, const QString& text, const QString& prompt)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(objectName));
    // Only the first line break splits the text. For example, "Create a new document\nNew" gives
    // the status tip "Create a new document" and the tool tip "New"; any later breaks stay in the
    // tool tip.
    const qsizetype lineBreak = prompt.indexOf(QLatin1Char('\n'));
    if (lineBreak < 0) {
        action->setStatusTip(prompt);
    } else {
        action->setStatusTip(prompt.left(lineBreak));
        action->setToolTip(prompt.mid(lineBreak + 1));
    }
    return action;
}
} // namespace

CMainFrame::CMainFrame(AppSettings& settings, Prompts& prompts, PatientFile patients, const QString& path,
                       QWidget* parent, std::function<void()> startupScreen, std::function<void()> help)
    : QMainWindow(parent), m_settings(settings), m_prompts(prompts),
      // A file named relative to the folder the program started in keeps meaning that file.
      m_document(prompts, std::move(patients),
                 path.isEmpty() ? std::string() : QFileInfo(path).absoluteFilePath().toStdString())
{
    // Recovery is enabled before ClaimFile and New, and OfferRecovery runs before the view is
    // built, so a recovered list is what the form first shows.
    setWindowIcon(CorvaneIcon());
    // The file given at start-up is locked as Open locks it; Cancel on a file in use starts a new
    // file. A recovery copy left for it, or for an untitled list, is offered before the form shows.
    m_document.EnableRecovery(m_settings.RecoveryFolder().toStdString());
    if (!m_document.ClaimFile())
        m_document.New();
    m_document.OfferRecovery();
    // The services exist before the view, because the view takes their dialogs and uses them as
    // its FormServices; the frame owns them through m_services.
    m_services = std::make_unique<ViewServices>(prompts, m_document, std::move(startupScreen), this);
    // The view works on the document's own patient list and history, so its edits and list
    // commands land in the document and its Undo steps.
    m_view = new CCorvaneView(m_document.Patients(), prompts, m_services->Dialogs(), *m_services, this,
                              &m_document.History());
    setCentralWidget(m_view);
    // Maximised on a wide screen, the form grows by a quarter of its default width at most.
    m_view->LimitFormWidth(DefaultSize(CurrentScreenClass()).width() * 5 / 4);
    m_help = std::move(help);
    // A file opened at start-up is a recent file from this moment on.
    if (!m_document.Path().empty())
        m_settings.SetRecentFiles(AddRecentFile(m_settings.RecentFiles(), DocumentPath()));

    // A single-shot timer of 2 seconds: each call of the handler with modified true restarts it,
    // so a burst of changes writes one recovery copy 2 seconds after the latest one.
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(2000);
    connect(m_recoveryTimer, &QTimer::timeout, this, &CMainFrame::writeRecoveryCopy);
    m_document.SetModifiedHandler([this](bool modified) {
        setWindowModified(modified);
        if (modified)
            m_recoveryTimer->start();
        else
            m_document.RemoveRecoveryCopy();
    });
    // The document reaches the frame's saveAs, with its form commit and file dialog, through this
    // handler.
    m_document.SetSaveAsHandler([this] { return saveAs(); });

    // Actions come first, because the menus, tool bar, shortcut list and recent-file menu look
    // them up by object name. The status bar and patient list connect to m_view's signals, so they
    // need the view already built.
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    createPatientList();
    updateRecentFileActions();
    updateTitle();
    // Every step of the history is a committed change: it goes into the recovery copy at once.
    m_document.History().SetChangedHandler([this] {
        // A step recorded away from the saved file marks the list modified (Undo, Redo and Save
        // set the mark themselves).
        if (!m_document.History().IsAtSavedState())
            m_document.SetModified(true);
        updateUndoActions();
        if (m_document.IsModified())
            writeRecoveryCopy();
    });
    // Sets the Undo and Redo texts and enabled states once for the history as it is now, before
    // any step calls the handler.
    updateUndoActions();
    // A list that starts out modified, such as a recovered one, gets its recovery copy at once
    // instead of waiting for the timer.
    if (m_document.IsModified())
        writeRecoveryCopy();
    // Fits the form's arrangement for the screen: about 1024 x 768 or 800 x 600, and never more
    // than the screen offers with the window's frame; the form scrolls inside what does not fit.
    // The patient list, where it is shown, adds its width beside the form.
    const QSize size = DefaultSize(CurrentScreenClass());
    // The list dock's visibility was decided in createPatientList from the screen width, so
    // kListWidth is added only when the list will be shown.
    ResizeWithinScreen(*this, m_listDock->isVisibleTo(this) ? QSize(size.width() + kListWidth, size.height()) : size);
}

// Full-width screen classes get the larger default size; every other class gets 790 x 560.
QSize CMainFrame::DefaultSize(ScreenClass screenClass)
{
    return screenClass.IsFullWidth() ? QSize(1010, 720) : QSize(790, 560);
}

CMainFrame::~CMainFrame()
{
    // The form goes first, while the document and the services it uses still exist: a field it
    // leaves as it goes commits into the list and the history.
    m_document.History().SetChangedHandler({});
    m_document.SetModifiedHandler({});
    m_document.SetSaveAsHandler({});
    delete m_view;
    m_view = nullptr;
}

bool CMainFrame::ListFitsBesideForm(int availableWidth, ScreenClass screenClass)
{
    // An exact match counts as fitting. A width of 0, as given when there is no primary screen,
    // never fits.
    return availableWidth >= DefaultSize(screenClass).width() + kListWidth;
}

QString CMainFrame::DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents location or the folder
    // does not exist.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QStringList CMainFrame::PedigreeExportFilters()
{
    // exportPedigree casts the chosen filter's index to PedigreeFormat, so this order is relied on
    // to follow that enum, with the CanRisk entry first as the preselected type.
    return {QStringLiteral("CanRisk files (*.txt)"), QStringLiteral("BOADICEA files (*.txt)"),
            QStringLiteral("PED files (*.ped)")};
}

QString CMainFrame::DocumentPath() const
{
    return QString::fromStdString(m_document.Path());
}

QAction* CMainFrame::Action(const QString& objectName) const
{
    // Searches all children by object name, so every action made with this frame as parent is
    // found. Returns nullptr for a name never created.
    return findChild<QAction*>(objectName);
}

void CMainFrame::createActions()
{
    QStyle* s = style();
    QAction* a =
        MakeAction(this, "actionFileNew", QStringLiteral("&New"), QStringLiteral("Create a new document\nNew"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    a->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    // The bool results of newFile, save and saveAs are dropped; for a menu command only their
    // effects matter.
    connect(a, &QAction::triggered, this, [this] { newFile(); });

    a = MakeAction(this, "actionFileOpen", QStringLiteral("&Open..."),
                   QStringLiteral("Open an existing document\nOpen"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    a->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    connect(a, &QAction::triggered, this, &CMainFrame::openWithDialog);

    a = MakeAction(this, "actionFileSave", QStringLiteral("&Save"), QStringLiteral("Save the active document\nSave"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    a->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    connect(a, &QAction::triggered, this, [this] { save(); });

    a = MakeAction(this, "actionFileSaveAs", QStringLiteral("Save &As..."),
                   QStringLiteral("Save the active document with a new name\nSave As"));
    connect(a, &QAction::triggered, this, [this] { saveAs(); });

    a = MakeAction(
        this, "actionImportPedigree", QStringLiteral("&Import Pedigree..."),
        QStringLiteral("Add the families of a CanRisk or BOADICEA pedigree file as patients\nImport Pedigree"));
    connect(a, &QAction::triggered, this, &CMainFrame::importPedigree);

    a = MakeAction(
        this, "actionExportPedigree", QStringLiteral("&Export Pedigree..."),
        QStringLiteral("Write the current patient as a CanRisk, BOADICEA or PED pedigree file\nExport Pedigree"));
    connect(a, &QAction::triggered, this, &CMainFrame::exportPedigree);

    a = MakeAction(this, "actionEditUndo", QStringLiteral("&Undo"),
                   QStringLiteral("Undo the last change of the patient list\nUndo"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(a, &QAction::triggered, this, &CMainFrame::undo);
    a = MakeAction(this, "actionEditRedo", QStringLiteral("&Redo"),
                   QStringLiteral("Redo the change last undone\nRedo"));
    // Redo answers both Ctrl+Shift+Z and Ctrl+Y; Shortcuts lists both, joined with "or".
    a->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(a, &QAction::triggered, this, &CMainFrame::redo);

    a = MakeAction(this, "actionExit", QStringLiteral("E&xit"),
                   QStringLiteral("Quit the application; prompts to save documents\nExit"));
    // Exit goes through close(), so closeEvent's save question and recovery cleanup apply as for
    // the window's close button.
    connect(a, &QAction::triggered, this, &QWidget::close);

    a = MakeAction(this, "actionAbout", QStringLiteral("&About Corvane..."),
                   QStringLiteral("Display program information, version number and copyright\nAbout"));
    a->setIcon(ToolGlyphIcon(QStringLiteral("?")));
    connect(a, &QAction::triggered, this, &CMainFrame::about);

    a = MakeAction(this, "actionHelp", QStringLiteral("Corvane &Help"),
                   QStringLiteral("Show the help page in the help window\nHelp"));
    a->setShortcut(QKeySequence(Qt::Key_F1));
    connect(a, &QAction::triggered, this, &CMainFrame::help);

    a = MakeAction(this, "actionKeyboardShortcuts", QStringLiteral("&Keyboard Shortcuts"),
                   QStringLiteral("List the keys of the menus and the form\nKeyboard Shortcuts"));
    connect(a, &QAction::triggered, this, &CMainFrame::keyboardShortcuts);

    a = MakeAction(this, "actionCalculateRisk", QStringLiteral("&Calculate Risk"),
                   QStringLiteral("Calculate the risks of the patient shown\nCalculate Risk"));
    a->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_R)});
    connect(a, &QAction::triggered, this, [this] { m_view->CalculateRisk(); });

    a = MakeAction(this, "actionPreviewReport", QStringLiteral("&Preview Report..."),
                   QStringLiteral("Calculate the risks and preview the report of the patient shown\nPreview Report"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The preview runs only after the form commits. The list is refreshed either way, because a
    // failed commit still stores the entries read before the invalid one, and the preview may
    // store calculated risks.
    connect(a, &QAction::triggered, this, [this] {
        if (m_view->SaveFormToRecord())
            m_services->PreviewReport(m_document.Patients(), m_view->Controller().Values(), m_view->DocumentFolder());
        m_list->Refresh();
    });

    a = MakeAction(
        this, "actionWomanSummary", QStringLiteral("Summary for the &Woman..."),
        QStringLiteral("Calculate the risks and show the summary for the woman herself, in plain words\nSummary for "
                       "the Woman"));
    connect(a, &QAction::triggered, this, [this] {
        if (m_view->SaveFormToRecord())
            m_services->ShowWomanSummary(m_document.Patients(), m_view->DocumentFolder());
        m_list->Refresh();
    });

    // go is a plain function pointer, which the captureless lambdas below convert to, so the table
    // needs no std::function.
    struct Move {
        const char* name;
        const char* text;
        const char* prompt;
        QKeySequence key;
        void (*go)(CCorvaneView&);
    };
    const Move moves[] = {
        {"actionNextPatient", "&Next Patient", "Show the next patient\nNext Patient",
         QKeySequence(Qt::CTRL | Qt::Key_PageDown), [](CCorvaneView& v) { v.NextPatient(); }},
        {"actionPreviousPatient", "P&revious Patient", "Show the previous patient\nPrevious Patient",
         QKeySequence(Qt::CTRL | Qt::Key_PageUp), [](CCorvaneView& v) { v.PreviousPatient(); }},
        {"actionFirstPatient", "&First Patient", "Show the first patient of the file\nFirst Patient",
         QKeySequence(Qt::CTRL | Qt::Key_Home), [](CCorvaneView& v) { v.FirstPatient(); }},
        {"actionLastPatient", "&Last Patient", "Show the last patient of the file\nLast Patient",
         QKeySequence(Qt::CTRL | Qt::Key_End), [](CCorvaneView& v) { v.LastPatient(); }},
    };
    for (const Move& m : moves) {
        a = MakeAction(this, m.name, QString::fromUtf8(m.text), QString::fromUtf8(m.prompt));
        a->setShortcut(m.key);
        // go is copied into the lambda, because the moves array ends with this function.
        connect(a, &QAction::triggered, this, [this, go = m.go] { go(*m_view); });
    }

    a = MakeAction(this, "actionNextPane", QStringLiteral("Next P&ane"),
                   QStringLiteral("Move between the personal factors, the family and the patient list\nNext Pane"));
    a->setShortcut(QKeySequence(Qt::Key_F6));
    connect(a, &QAction::triggered, this, &CMainFrame::nextPane);

    // Each recent-file action gets a numbered object name, actionRecentFile1 upwards. Its text and
    // path are filled in, and it is shown, by updateRecentFileActions.
    for (std::size_t i = 0; i < m_recentActions.size(); ++i) {
        m_recentActions[i] = MakeAction(this, "actionRecentFile", QString(), QStringLiteral("Open this document"));
        m_recentActions[i]->setObjectName(QStringLiteral("actionRecentFile%1").arg(i + 1));
        connect(m_recentActions[i], &QAction::triggered, this, &CMainFrame::openRecentFile);
    }
    // A disabled entry that stands in the File menu while the recent-file list is empty.
    m_recentPlaceholder = new QAction(QStringLiteral("Recent File"), this);
    m_recentPlaceholder->setEnabled(false);

    struct ListCommand {
        const char* menuName;
        const char* menuText;
        const char* menuPrompt;
        const char* toolName;
        const char* toolPrompt;
        const char* glyph;
    };
    // Each command gets a menu action and a tool-bar action sharing one handler. The tool text is
    // the menu text without its "&"; for example, "Ris&k" becomes "Risk".
    const ListCommand commands[] = {
        {"actionAddPatient", "&Add", "Add patient\nAdd patient", "toolAddPatient", "Add a new patient\nAdd patient",
         "+"},
        {"actionRemovePatient", "&Del", "Remove Patient\nRemove", "toolRemovePatient",
         "Remove the patient from the file\nRemove patient", "\u2212"},
        {"actionRiskFile", "Ris&k", "Create risk file\nRisk file", "toolRiskFile",
         "Generates a file containing risk data\nGenarate risk file", "R"},
        {"actionSortPatients", "&Sort", "Sort patients\nSort", "toolSortPatients",
         "Sort the patients in alphabetical order\nSort data", "AZ"},
        {"actionFindPatient", "&Find", "Find the specified text\nFind", "toolFindPatient",
         "Find patient with specified id/nFind patient", "F"},
    };
    for (const ListCommand& c : commands) {
        QAction* menu = MakeAction(this, c.menuName, QString::fromUtf8(c.menuText), QString::fromUtf8(c.menuPrompt));
        QAction* tool = MakeAction(this, c.toolName, QString::fromUtf8(c.menuText).remove(QLatin1Char('&')),
                                   QString::fromUtf8(c.toolPrompt));
        tool->setIcon(ToolGlyphIcon(QString::fromUtf8(c.glyph)));
        // Ctrl+F goes only to the menu action, so the tool action carries no second copy of the
        // same shortcut.
        if (QString::fromLatin1(c.menuName) == QLatin1String("actionFindPatient"))
            menu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        // The handler is chosen by the menu action's name; the last branch serves
        // actionFindPatient and any name not matched above.
        for (QAction* action : {menu, tool}) {
            const QString name = QString::fromLatin1(c.menuName);
            if (name == QLatin1String("actionAddPatient"))
                connect(action, &QAction::triggered, this, [this] { m_view->AddPatient(); });
            else if (name == QLatin1String("actionRemovePatient"))
                connect(action, &QAction::triggered, this, [this] { m_view->RemovePatient(); });
            else if (name == QLatin1String("actionRiskFile"))
                connect(action, &QAction::triggered, this, [this] { m_view->CreateRiskFile(); });
            else if (name == QLatin1String("actionSortPatients"))
                connect(action, &QAction::triggered, this, [this] { m_view->SortPatients(); });
            else
                connect(action, &QAction::triggered, this, [this] { m_view->FindPatient(); });
        }
    }
}

void CMainFrame::createMenus()
{
    // Actions are placed by object name, so createActions must have run first.
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    for (const char* name : {"actionFileNew", "actionFileOpen", "actionFileSave", "actionFileSaveAs"})
        m_fileMenu->addAction(Action(QString::fromLatin1(name)));
    m_fileMenu->addSeparator();
    for (const char* name : {"actionImportPedigree", "actionExportPedigree"})
        m_fileMenu->addAction(Action(QString::fromLatin1(name)));
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(Action(QStringLiteral("actionWomanSummary")));
    // The separator before the recent files is kept in m_recentSeparator.
    m_recentSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_recentPlaceholder);
    for (QAction* a : m_recentActions)
        m_fileMenu->addAction(a);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(Action(QStringLiteral("actionExit")));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(Action(QStringLiteral("actionEditUndo")));
    edit->addAction(Action(QStringLiteral("actionEditRedo")));
    edit->addSeparator();
    for (const char* name :
         {"actionAddPatient", "actionRemovePatient", "actionRiskFile", "actionSortPatients", "actionFindPatient"})
        edit->addAction(Action(QString::fromLatin1(name)));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // The View menu gets an object name so createToolBar and createPatientList can find it and add
    // their toggles.
    view->setObjectName(QStringLiteral("menuView"));
    QMenu* patient = menuBar()->addMenu(QStringLiteral("&Patient"));
    patient->setObjectName(QStringLiteral("menuPatient"));
    // A nullptr entry stands for a separator in the Patient menu.
    for (const char* name : std::initializer_list<const char*>{
             "actionCalculateRisk", "actionPreviewReport", nullptr, "actionNextPatient", "actionPreviousPatient",
             "actionFirstPatient", "actionLastPatient", nullptr, "actionNextPane"}) {
        if (name == nullptr)
            patient->addSeparator();
        else
            patient->addAction(Action(QString::fromLatin1(name)));
    }
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(Action(QStringLiteral("actionHelp")));
    help->addAction(Action(QStringLiteral("actionKeyboardShortcuts")));
    help->addSeparator();
    help->addAction(Action(QStringLiteral("actionAbout")));
}

void CMainFrame::createToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // The tool bar uses the "tool" actions of the list commands, whose texts have no access key,
    // next to the shared File and About actions.
    for (const char* name : {"actionFileNew", "actionFileOpen", "actionFileSave"})
        m_toolBar->addAction(Action(QString::fromLatin1(name)));
    m_toolBar->addSeparator();
    for (const char* name :
         {"actionAbout", "toolAddPatient", "toolRemovePatient", "toolRiskFile", "toolSortPatients", "toolFindPatient"})
        m_toolBar->addAction(Action(QString::fromLatin1(name)));

    // Found by the object name set in createMenus, so createMenus must run before this.
    auto* menuView = findChild<QMenu*>(QStringLiteral("menuView"));
    QAction* toggleToolBar = m_toolBar->toggleViewAction();
    toggleToolBar->setObjectName(QStringLiteral("actionViewToolbar"));
    toggleToolBar->setText(QStringLiteral("&Toolbar"));
    toggleToolBar->setStatusTip(QStringLiteral("Show or hide the toolbar"));
    menuView->addAction(toggleToolBar);

    QAction* toggleStatus = MakeAction(this, "actionViewStatusBar", QStringLiteral("&Status Bar"),
                                       QStringLiteral("Show or hide the status bar\nToggle StatusBar"));
    toggleStatus->setCheckable(true);
    // Starts checked, since the status bar is shown at construction.
    toggleStatus->setChecked(true);
    connect(toggleStatus, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    menuView->addAction(toggleStatus);
}

void CMainFrame::createStatusBar()
{
    // Temporary messages (the prompts of menu items and buttons) cover the idle text, which
    // keeps how the last risk file ended.
    m_statusText = new QLabel(QStringLiteral("Ready"));
    m_statusText->setObjectName(QStringLiteral("statusText"));
    // The stretch factor 1 lets the label take the bar's spare width. commandEnded replaces its
    // text, so the result of the last long command stays as the idle text.
    statusBar()->addWidget(m_statusText, 1);
    connect(m_view, &CCorvaneView::commandEnded, m_statusText, &QLabel::setText);
}

void CMainFrame::createPatientList()
{
    // The list reads the same patients as the form, plus the risks the services hold.
    m_list = new PatientListPanel(m_document.Patients(), m_services->Risks());
    m_listDock = new QDockWidget(QStringLiteral("Patient List"), this);
    m_listDock->setObjectName(QStringLiteral("patientListDock"));
    m_listDock->setWidget(m_list);
    m_listDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_listDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    // The list may be narrowed to 40 pixels less than kListWidth, but no further.
    m_list->setMinimumWidth(kListWidth - 40);
    addDockWidget(Qt::LeftDockWidgetArea, m_listDock);
    resizeDocks({m_listDock}, {kListWidth}, Qt::Horizontal);

    QAction* toggle = m_listDock->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionViewPatientList"));
    toggle->setText(QStringLiteral("Patient &List"));
    toggle->setStatusTip(QStringLiteral("Show or hide the list of the file's patients"));
    findChild<QMenu*>(QStringLiteral("menuView"))->addAction(toggle);

    // Shown at start where it fits beside the form's fixed arrangement.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the width is 0 and the list starts hidden.
    const int width = screen != nullptr ? screen->availableGeometry().width() : 0;
    m_listDock->setVisible(ListFitsBesideForm(width, CurrentScreenClass()));

    connect(m_list, &PatientListPanel::patientChosen, this, [this](int index) {
        // The list's rows are 0-based and GoToPatient is 1-based; for example, row 0 shows patient
        // 1.
        m_view->GoToPatient(index + 1);
        // The focus stays in the list, for the next choice.
    });
    // Every patient shown may follow a change of the list (Open, Import, Add, Del, Sort).
    connect(m_view, &CCorvaneView::patientShown, m_list, [this](int index) {
        // Refreshed before the row is selected, so a patient just added or imported already has
        // its row.
        m_list->Refresh();
        m_list->ShowCurrent(index);
    });
    connect(m_view, &CCorvaneView::recordsChanged, m_list, &PatientListPanel::Refresh);
    m_list->Refresh();
    m_list->ShowCurrent(m_document.Patients().CurrentIndex());

    // An entry claims Ctrl+Home and Ctrl+End for itself (the start and end of its one line);
    // in this window they go to the first and last patient.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(this);
}

// ShortcutOverride is where a focused widget claims a key for itself. Returning true here consumes
// the event before the entry can claim Ctrl+Home or Ctrl+End, so the window's First and Last
// Patient shortcuts run instead. All other keys and events go to the base class.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination typed = key->keyCombination();
        for (const char* name : {"actionFirstPatient", "actionLastPatient"}) {
            const QAction* action = Action(QString::fromLatin1(name));
            if (action != nullptr && action->shortcut() == QKeySequence(typed))
                return true; // not accepted: the window's shortcut runs
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ShowInitially()
{
    const std::optional<QString> text = m_settings.WindowPos();
    // A missing or unparsable saved placement falls back to a plain show at the size set in the
    // constructor.
    const std::optional<WindowPlacement> placement = text ? ParseWindowPlacement(text->toStdString()) : std::nullopt;
    if (placement)
        ShowWithPlacement(*this, *placement);
    else
        show();
    // KeepOnScreen runs after either kind of showing, and the focus is set last, once the window
    // is shown and raised.
    KeepOnScreen(*this);
    raise();
    m_view->FocusFirstField();
}

bool CMainFrame::newFile()
{
    // False when the user cancels the save question or the form holds an invalid entry; the list
    // is then left as it is.
    if (!maybeSave())
        return false;
    m_document.New();
    m_view->ShowFirstPatient();
    updateTitle();
    return true;
}

void CMainFrame::openWithDialog()
{
    if (!maybeSave())
        return;
    // A cancelled dialog gives an empty path, and nothing is opened.
    const QString path =
        m_prompts.AskOpenFileName(QStringLiteral("Open Patient File"), QString::fromLatin1(kPatientFileFilter));
    if (!path.isEmpty())
        openFile(path);
}

bool CMainFrame::openFile(const QString& path)
{
    // The recovery offer comes only after a successful open, and before the first patient is
    // shown, so an accepted copy is what appears.
    if (!m_document.Open(path.toStdString()))
        return false;
    m_document.OfferRecovery();
    m_view->ShowFirstPatient();
    setCurrentFile(path);
    return true;
}

bool CMainFrame::save()
{
    // An untitled list goes to saveAs, which commits the form itself.
    if (m_document.NeedsSaveAs())
        return saveAs();
    // An invalid entry on the form has been reported: nothing is written.
    return m_view->SaveFormToRecord() && m_document.Save();
}

// The form is committed before the name is asked for, so an invalid entry stops the save with no
// dialog. An empty path from the dialog means cancelled.
bool CMainFrame::saveAs()
{
    if (!m_view->SaveFormToRecord())
        return false;
    // An untitled file starts in the documents folder, never the folder the program started in.
    const QString suggested =
        DocumentPath().isEmpty() ? QDir(DocumentsFolder()).filePath(QStringLiteral("Untitled.txt")) : DocumentPath();
    const QString path = m_prompts.AskSaveFileName(QStringLiteral("Save Patient File As"), suggested,
                                                   QString::fromLatin1(kPatientFileFilter));
    if (path.isEmpty())
        return false;
    if (!m_document.SaveAs(path.toStdString()))
        return false;
    setCurrentFile(path);
    return true;
}

void CMainFrame::importPedigree()
{
    if (!m_view->SaveFormToRecord())
        return;
    const QString path =
        m_prompts.AskOpenFileName(QStringLiteral("Import Pedigree"), QString::fromLatin1(kPedigreeImportFilter));
    // The view shows the current patient rather than the first, after the document has added the
    // imported families.
    if (!path.isEmpty() && m_document.Import(path.toStdString()))
        m_view->ShowCurrent();
}

void CMainFrame::exportPedigree()
{
    if (!m_view->SaveFormToRecord())
        return;
    // Suggested: the patient id as a file name, in the patient file's folder.
    QString id = QString::fromStdString(m_document.Patients().Current().id);
    id.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString name =
        (id.isEmpty() || id == QLatin1String("*") ? QStringLiteral("pedigree") : id) + QStringLiteral(".txt");
    // An untitled list has no folder of its own, so the suggestion goes to the documents folder.
    const QString folder = DocumentPath().isEmpty() ? QString() : QFileInfo(DocumentPath()).absolutePath();
    int type = static_cast<int>(PedigreeFormat::CanRisk);
    const QString path = m_prompts.AskSaveFileNameOfType(
        QStringLiteral("Export Pedigree"), QDir(folder.isEmpty() ? DocumentsFolder() : folder).filePath(name),
        PedigreeExportFilters(), type);
    // type comes back from the dialog as the chosen filter's index; a value outside the enum's
    // range ends the export quietly, as a cancel does.
    if (path.isEmpty() || type < 0 || type > static_cast<int>(PedigreeFormat::Ped))
        return;
    // The patient file is refused before any question on replacing it.
    if (auto refusal = CheckNotPatientFile(path.toStdString(), m_document.Path(), "pedigree file")) {
        m_prompts.ShowMessage(*refusal, MessageKind::Warning);
        return;
    }
    if (QFileInfo::exists(path)
        && !m_prompts.AskYesNo(QFileInfo(path).fileName().toStdString()
                               + " already exists.\nDo you want to replace it?"))
        return;
    m_document.ExportPedigree(path.toStdString(), static_cast<PedigreeFormat>(type));
}

void CMainFrame::about()
{
    CAboutDlg dialog(this);
    m_prompts.RunDialog(dialog);
}

void CMainFrame::help()
{
    // With no help callback given, F1 and the Help menu do nothing.
    if (m_help)
        m_help();
}

std::vector<std::pair<QString, QString>> CMainFrame::Shortcuts() const
{
    struct Key {
        const char* action;
        const char* what;
    };
    const Key keys[] = {
        {"actionHelp", "Open the help page"},
        {"actionCalculateRisk", "Calculate the risks of the patient shown"},
        {"actionPreviewReport", "Calculate the risks and preview the report"},
        {"actionNextPatient", "Next patient"},
        {"actionPreviousPatient", "Previous patient"},
        {"actionFirstPatient", "First patient"},
        {"actionLastPatient", "Last patient"},
        {"actionFindPatient", "Find a patient by id"},
        {"actionNextPane", "Move between the personal factors, the family and the patient list"},
        {"actionFileNew", "New patient file"},
        {"actionFileOpen", "Open a patient file"},
        {"actionFileSave", "Save the patient file"},
    };
    std::vector<std::pair<QString, QString>> list;
    for (const Key& k : keys) {
        const QAction* a = Action(QString::fromLatin1(k.action));
        // Actions with no shortcut are left out. Several shortcuts join into one row, such as "F9
        // or Ctrl+R".
        if (a == nullptr || a->shortcuts().isEmpty())
            continue;
        QStringList sequences;
        for (const QKeySequence& sequence : a->shortcuts())
            sequences.append(sequence.toString(QKeySequence::NativeText));
        list.emplace_back(sequences.join(QStringLiteral(" or ")), QString::fromUtf8(k.what));
    }
    // The form's buttons that have an access key.
    for (const QPushButton* button : m_view->findChildren<QPushButton*>()) {
        // mnemonic() gives the Alt key for the letter after the "&" in a button's text, or an
        // empty sequence for a button with no access key, which is then skipped.
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        if (!key.isEmpty())
            list.emplace_back(key.toString(QKeySequence::NativeText),
                              QStringLiteral("\"%1\"").arg(QString(button->text()).remove(QLatin1Char('&'))));
    }
    // The keys handled inside dialogs and the list have no action here, so they are added as fixed
    // rows after the looked-up ones.
    list.emplace_back(QStringLiteral("Ctrl+P in \"Risks\""), QStringLiteral("Its \"Print Preview\""));
    list.emplace_back(QStringLiteral("Ctrl+P in \"Print Preview\""), QStringLiteral("Print the report"));
    list.emplace_back(QStringLiteral("Return or Tab"),
                      QStringLiteral("Next field, on the form and in the relatives dialogs"));
    list.emplace_back(QStringLiteral("Shift+Tab"), QStringLiteral("Previous field"));
    list.emplace_back(QStringLiteral("Return in the patient list"), QStringLiteral("Open the patient of the row"));
    list.emplace_back(QStringLiteral("Return in the search box"),
                      QStringLiteral("Open the first patient that matches"));
    list.emplace_back(QStringLiteral("Down in the search box"), QStringLiteral("Go to the list's rows"));
    return list;
}

void CMainFrame::keyboardShortcuts()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    auto* table = new QTableWidget(&dialog);
    table->setObjectName(QStringLiteral("shortcutsTable"));
    table->setAccessibleName(QStringLiteral("Keyboard shortcuts"));
    const std::vector<std::pair<QString, QString>> keys = Shortcuts();
    table->setColumnCount(2);
    table->setRowCount(static_cast<int>(keys.size()));
    table->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Does")});
    for (std::size_t i = 0; i < keys.size(); ++i) {
        table->setItem(static_cast<int>(i), 0, new QTableWidgetItem(keys[i].first));
        table->setItem(static_cast<int>(i), 1, new QTableWidgetItem(keys[i].second));
    }
    // The table is read-only; the only button, Close, rejects the dialog.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog.resize(560, 420);
    m_prompts.RunDialog(dialog);
}

void CMainFrame::nextPane()
{
    // isVisible, rather than the dock's setting, is used, so a list hidden with its window or
    // closed by the user drops out of the cycle.
    const bool listShown = m_listDock->isVisible();
    // The cycle runs from the personal factors to the family, then to the list's search box when
    // the list is shown, and back to the personal factors. The focus anywhere else, the list
    // included, goes to the personal factors.
    if (m_view->PersonalFactorsHaveFocus()) {
        m_view->FocusFamily();
    } else if (m_view->FamilyHasFocus() && listShown) {
        m_list->SearchBox()->setFocus(Qt::ShortcutFocusReason);
        m_list->SearchBox()->selectAll();
    } else {
        m_view->FocusPersonalFactors();
    }
}

void CMainFrame::undo()
{
    // The form is committed first, so a pending edit is stored before Undo steps back. An invalid
    // entry stops it, and the form is redrawn only when a step was taken.
    if (m_view->SaveFormToRecord() && m_document.Undo())
        m_view->ShowCurrent();
}

void CMainFrame::redo()
{
    if (m_view->SaveFormToRecord() && m_document.Redo())
        m_view->ShowCurrent();
}

void CMainFrame::updateUndoActions()
{
    const EditHistory& history = m_document.History();
    QAction* undoAction = Action(QStringLiteral("actionEditUndo"));
    QAction* redoAction = Action(QStringLiteral("actionEditRedo"));
    if (undoAction == nullptr || redoAction == nullptr)
        return;
    // "&Undo age of patient 3": the access key stays on the verb.
    undoAction->setText(QStringLiteral("&")
                        + QString::fromStdString(history.UndoText()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    redoAction->setText(QStringLiteral("&")
                        + QString::fromStdString(history.RedoText()).replace(QLatin1Char('&'), QStringLiteral("&&")));
    undoAction->setEnabled(history.CanUndo());
    redoAction->setEnabled(history.CanRedo());
}

void CMainFrame::writeRecoveryCopy()
{
    // The pending timer is stopped, so a write made directly from the history handler is not
    // followed by a second one.
    m_recoveryTimer->stop();
    const std::optional<std::string> error = m_document.WriteRecoveryCopy();
    // Said once, in the status bar: the user's work goes on, and saving still works.
    if (error && !m_recoveryFailureShown) {
        m_recoveryFailureShown = true;
        statusBar()->showMessage(
            QStringLiteral("No recovery copy could be written: %1").arg(QString::fromStdString(*error)));
    }
}

void CMainFrame::endWithoutQuestions()
{
    // The guard makes a second call, or the close that exit() may bring, do nothing more.
    if (m_endingWithoutQuestions)
        return;
    m_endingWithoutQuestions = true;
    writePlacement();
    m_recoveryTimer->stop();
    // No save question is asked here, so a modified list is kept as a recovery copy to be offered
    // at the next start; an unmodified one leaves none.
    if (m_document.IsModified())
        writeRecoveryCopy();
    else
        m_document.RemoveRecoveryCopy();
    QCoreApplication::exit(0);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_endingWithoutQuestions) {
        event->accept();
        return;
    }
    // The placement is written even when the user then cancels the close.
    writePlacement();
    if (maybeSave()) {
        // A clean exit: whatever the user decided about the changes, no copy is left to offer.
        m_recoveryTimer->stop();
        m_document.RemoveRecoveryCopy();
        event->accept();
    } else {
        event->ignore();
    }
}

bool CMainFrame::maybeSave()
{
    // What is on the screen is stored first, so the question is asked for it and a save holds it;
    // an invalid entry stops here.
    return m_view->SaveFormToRecord() && m_document.MayClose([this] { return save(); });
}

void CMainFrame::setCurrentFile(const QString& path)
{
    // An untitled list adds nothing to the recent files, but the menu and title are still
    // refreshed.
    if (!path.isEmpty())
        m_settings.SetRecentFiles(AddRecentFile(m_settings.RecentFiles(), path));
    updateRecentFileActions();
    updateTitle();
}

void CMainFrame::updateRecentFileActions()
{
    const QStringList files = m_settings.RecentFiles();
    for (std::size_t i = 0; i < m_recentActions.size(); ++i) {
        const qsizetype index = static_cast<qsizetype>(i);
        QAction* a = m_recentActions[i];
        if (index < files.size()) {
            // For example, the first entry, "/data/patients.txt", shows as "&1 patients.txt",
            // while the full path is kept in the action's data.
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[index]).fileName()));
            a->setData(files[index]);
            a->setVisible(true);
        } else {
            a->setVisible(false);
        }
    }
    m_recentPlaceholder->setVisible(files.isEmpty());
}

void CMainFrame::openRecentFile()
{
    auto* action = qobject_cast<QAction*>(sender());
    // sender() is the recent-file action clicked; the save question is asked before the path is
    // read.
    if (action == nullptr || !maybeSave())
        return;
    const QString path = action->data().toString();
    // A successful open has already updated the recent list through setCurrentFile; a failed one
    // removes that path from the list.
    if (openFile(path))
        return;
    QStringList files = m_settings.RecentFiles();
    files.removeAll(path);
    m_settings.SetRecentFiles(files);
    updateRecentFileActions();
}

void CMainFrame::updateTitle()
{
    // "[*]" is where Qt shows the modified mark that setWindowModified turns on; for example,
    // "Untitled[*] - Corvane".
    setWindowTitle(
        QStringLiteral("%1[*] - %2").arg(QString::fromStdString(m_document.Title()), QString::fromLatin1(kFrameTitle)));
    setWindowModified(m_document.IsModified());
}

void CMainFrame::writePlacement()
{
    // The window's current placement, passed through PlacementForClose, is stored as text that
    // ShowInitially parses back at the next start.
    const WindowPlacement placement = PlacementForClose(CaptureWindowPlacement(*this));
    m_settings.SetWindowPos(QString::fromStdString(FormatWindowPlacement(placement)));
}
