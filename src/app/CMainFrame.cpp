// SPDX-License-Identifier: Apache-2.0
#include "app/CMainFrame.h"

#include "app/AppIcons.h"
#include "app/AppSettings.h"
#include "app/CAboutDlg.h"
#include "app/CCorvaneView.h"
#include "app/Prompts.h"
#include "app/ViewServices.h"
#include "app/WindowPlacement.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/ScreenFit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <utility>

namespace {
const char kFrameTitle[] = "TALO Risk Duzerizaz";

// prompt is "status-bar prompt\ntool tip"; without a line break the whole text is the prompt.
QAction* MakeAction(QObject* parent, const char* objectName, const QString& text, const QString& prompt)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(objectName));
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
                       QWidget* parent, std::function<void()> startupScreen)
    : QMainWindow(parent), m_settings(settings), m_prompts(prompts),
      // A file named relative to the folder the program started in keeps meaning that file.
      m_document(prompts, std::move(patients),
                 path.isEmpty() ? std::string() : QFileInfo(path).absoluteFilePath().toStdString())
{
    setWindowIcon(CorvaneIcon());
    // The file given at start-up is locked as Open locks it; Cancel on a file in use starts a new
    // file. A recovery copy left for it, or for an untitled list, is offered before the form shows.
    m_document.EnableRecovery(m_settings.RecoveryFolder().toStdString());
    if (!m_document.ClaimFile())
        m_document.New();
    m_document.OfferRecovery();
    m_services = std::make_unique<ViewServices>(prompts, m_document, std::move(startupScreen), this);
    m_view = new CCorvaneView(m_document.Patients(), prompts, m_services->Dialogs(), *m_services, this,
                              &m_document.History());
    setCentralWidget(m_view);
    // A file opened at start-up is a recent file from this moment on.
    if (!m_document.Path().empty())
        m_settings.SetRecentFiles(AddRecentFile(m_settings.RecentFiles(), DocumentPath()));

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
    m_document.SetSaveAsHandler([this] { return saveAs(); });

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    updateRecentFileActions();
    updateTitle();
    // Every step of the history is a committed change: it goes into the recovery copy at once.
    m_document.History().SetChangedHandler([this] {
        updateUndoActions();
        if (m_document.IsModified())
            writeRecoveryCopy();
    });
    updateUndoActions();
    if (m_document.IsModified())
        writeRecoveryCopy();
    // Fits the form's arrangement for the screen: about 1024 x 768 or 800 x 600, and never more
    // than the screen offers with the window's frame; the form scrolls inside what does not fit.
    ResizeWithinScreen(*this, DefaultSize(CurrentScreenClass()));
}

QSize CMainFrame::DefaultSize(ScreenClass screenClass)
{
    return screenClass.IsFullWidth() ? QSize(1010, 720) : QSize(790, 560);
}

CMainFrame::~CMainFrame()
{
    // The view goes before the document it shows: a field losing its focus while the window's
    // widgets are torn down commits to the document and its history, which must still be there.
    delete m_view;
    m_view = nullptr;
}

QStringList CMainFrame::PedigreeExportFilters()
{
    return {QStringLiteral("CanRisk files (*.txt)"), QStringLiteral("BOADICEA files (*.txt)"),
            QStringLiteral("PED files (*.ped)")};
}

QString CMainFrame::DocumentPath() const
{
    return QString::fromStdString(m_document.Path());
}

QAction* CMainFrame::Action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void CMainFrame::createActions()
{
    QStyle* s = style();
    QAction* a =
        MakeAction(this, "actionFileNew", QStringLiteral("&New"), QStringLiteral("Create a new document\nNew"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    a->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    connect(a, &QAction::triggered, this, [this] { newFile(); });

    a = MakeAction(this, "actionFileOpen", QStringLiteral("&Open..."),
                   QStringLiteral("Open an existing document\nOpen"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    a->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    connect(a, &QAction::triggered, this, &CMainFrame::open);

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
    a->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(a, &QAction::triggered, this, &CMainFrame::redo);

    a = MakeAction(this, "actionExit", QStringLiteral("E&xit"),
                   QStringLiteral("Quit the application; prompts to save documents\nExit"));
    connect(a, &QAction::triggered, this, &QWidget::close);

    a = MakeAction(this, "actionAbout", QStringLiteral("&About Corvane..."),
                   QStringLiteral("Display program information, version number and copyright\nAbout"));
    a->setIcon(ToolGlyphIcon(QStringLiteral("?")));
    connect(a, &QAction::triggered, this, &CMainFrame::about);

    for (std::size_t i = 0; i < m_recentActions.size(); ++i) {
        m_recentActions[i] = MakeAction(this, "actionRecentFile", QString(), QStringLiteral("Open this document"));
        m_recentActions[i]->setObjectName(QStringLiteral("actionRecentFile%1").arg(i + 1));
        connect(m_recentActions[i], &QAction::triggered, this, &CMainFrame::openRecentFile);
    }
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
    const ListCommand commands[] = {
        {"actionAddPatient", "&Add", "Add patient\nAdd patient", "toolAddPatient", "Add a new patient\nAdd patient",
         "+"},
        {"actionRemovePatient", "&Del", "Remove Patient\nRemove", "toolRemovePatient",
         "Remove the patient from the file\nRemove patient", "\u2212"},
        {"actionRiskFile", "&Risk", "Create risk file\nRisk file", "toolRiskFile",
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
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    for (const char* name : {"actionFileNew", "actionFileOpen", "actionFileSave", "actionFileSaveAs"})
        m_fileMenu->addAction(Action(QString::fromLatin1(name)));
    m_fileMenu->addSeparator();
    for (const char* name : {"actionImportPedigree", "actionExportPedigree"})
        m_fileMenu->addAction(Action(QString::fromLatin1(name)));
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
    view->setObjectName(QStringLiteral("menuView"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(Action(QStringLiteral("actionAbout")));
}

void CMainFrame::createToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    for (const char* name : {"actionFileNew", "actionFileOpen", "actionFileSave"})
        m_toolBar->addAction(Action(QString::fromLatin1(name)));
    m_toolBar->addSeparator();
    for (const char* name :
         {"actionAbout", "toolAddPatient", "toolRemovePatient", "toolRiskFile", "toolSortPatients", "toolFindPatient"})
        m_toolBar->addAction(Action(QString::fromLatin1(name)));

    auto* menuView = findChild<QMenu*>(QStringLiteral("menuView"));
    QAction* toggleToolBar = m_toolBar->toggleViewAction();
    toggleToolBar->setObjectName(QStringLiteral("actionViewToolbar"));
    toggleToolBar->setText(QStringLiteral("&Toolbar"));
    toggleToolBar->setStatusTip(QStringLiteral("Show or hide the toolbar"));
    menuView->addAction(toggleToolBar);

    QAction* toggleStatus = MakeAction(this, "actionViewStatusBar", QStringLiteral("&Status Bar"),
                                       QStringLiteral("Show or hide the status bar\nToggle StatusBar"));
    toggleStatus->setCheckable(true);
    toggleStatus->setChecked(true);
    connect(toggleStatus, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    menuView->addAction(toggleStatus);
}

void CMainFrame::createStatusBar()
{
    // Temporary messages (the prompts of menu items and buttons) cover the idle text.
    statusBar()->addWidget(new QLabel(QStringLiteral("Ready")), 1);
}

void CMainFrame::ShowInitially()
{
    const std::optional<QString> text = m_settings.WindowPos();
    const std::optional<WindowPlacement> placement = text ? ParseWindowPlacement(text->toStdString()) : std::nullopt;
    if (placement)
        ShowWithPlacement(*this, *placement);
    else
        show();
    KeepOnScreen(*this);
    raise();
}

bool CMainFrame::newFile()
{
    if (!maybeSave())
        return false;
    m_document.New();
    m_view->ShowFirstPatient();
    updateTitle();
    return true;
}

void CMainFrame::open()
{
    if (!maybeSave())
        return;
    const QString path = m_prompts.AskOpenFileName(QString::fromLatin1(kPatientFileFilter));
    if (!path.isEmpty())
        openFile(path);
}

bool CMainFrame::openFile(const QString& path)
{
    if (!m_document.Open(path.toStdString()))
        return false;
    m_document.OfferRecovery();
    m_view->ShowFirstPatient();
    setCurrentFile(path);
    return true;
}

bool CMainFrame::save()
{
    if (m_document.Path().empty())
        return saveAs();
    // An invalid entry on the form has been reported: nothing is written.
    return m_view->SaveFormToRecord() && m_document.Save();
}

bool CMainFrame::saveAs()
{
    if (!m_view->SaveFormToRecord())
        return false;
    const QString path = m_prompts.AskSaveFileName(DocumentPath(), QString::fromLatin1(kPatientFileFilter));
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
    const QString path = m_prompts.AskOpenFileName(QString::fromLatin1(kPedigreeImportFilter));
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
    const QString folder = DocumentPath().isEmpty() ? QString() : QFileInfo(DocumentPath()).absolutePath();
    int type = static_cast<int>(PedigreeFormat::CanRisk);
    const QString path = m_prompts.AskSaveFileNameOfType(folder.isEmpty() ? name : folder + QLatin1Char('/') + name,
                                                         PedigreeExportFilters(), type);
    if (path.isEmpty() || type < 0 || type > static_cast<int>(PedigreeFormat::Ped))
        return;
    m_document.ExportPedigree(path.toStdString(), static_cast<PedigreeFormat>(type));
}

void CMainFrame::about()
{
    CAboutDlg dialog(this);
    m_prompts.RunDialog(dialog);
}

void CMainFrame::undo()
{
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
    m_recoveryTimer->stop();
    const std::optional<std::string> error = m_document.WriteRecoveryCopy();
    // Said once, in the status bar: the user's work goes on, and saving still works.
    if (error && !m_recoveryFailureShown) {
        m_recoveryFailureShown = true;
        statusBar()->showMessage(
            QStringLiteral("No recovery copy could be written: %1").arg(QString::fromStdString(*error)));
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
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
    if (!m_view->SaveFormToRecord())
        return false;
    if (!m_document.IsModified())
        return true;
    switch (m_prompts.AskSaveChanges(m_document.Title())) {
    case SaveChoice::Save: return save();
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
    }
    return false;
}

void CMainFrame::setCurrentFile(const QString& path)
{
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
    if (action == nullptr || !maybeSave())
        return;
    const QString path = action->data().toString();
    if (openFile(path))
        return;
    QStringList files = m_settings.RecentFiles();
    files.removeAll(path);
    m_settings.SetRecentFiles(files);
    updateRecentFileActions();
}

void CMainFrame::updateTitle()
{
    setWindowTitle(
        QStringLiteral("%1[*] - %2").arg(QString::fromStdString(m_document.Title()), QString::fromLatin1(kFrameTitle)));
    setWindowModified(m_document.IsModified());
}

void CMainFrame::writePlacement()
{
    const WindowPlacement placement = PlacementForClose(CaptureWindowPlacement(*this));
    m_settings.SetWindowPos(QString::fromStdString(FormatWindowPlacement(placement)));
}
