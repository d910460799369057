// SPDX-License-Identifier: Apache-2.0
// Every window and dialog fits the screen it is shown on, with its buttons and the status bar
// reachable without scrolling. Run on small screens (see CMakeLists.txt): 640 x 480, and
// 1920 x 1080 at a scale factor of 1.5.
#include "AppTestSupport.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CStartupDlg.h"
#include "form/ui/CAgeEntryDlg.h"
#include "form/ui/CCousinDlg.h"
#include "form/ui/CExtraRelativesDlg.h"
#include "form/ui/CFindPatientDlg.h"
#include "form/ui/CGeneticTestDlg.h"
#include "form/ui/CHalfSistersDlg.h"
#include "form/ui/CNieceDlg.h"
#include "form/ui/CurrentScreen.h"
#include "reports/ScreenClass.h"
#include "reports/ui/CFamilyViewDlg.h"
#include "reports/ui/CPrintPreviewDlg.h"
#include "reports/ui/CRisksDlg.h"
#include "reports/ui/ReportOutput.h"
#include "reports/ui/ReportPage.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

bool InsideScrollArea(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* w = widget.parentWidget(); w != nullptr && w != &window; w = w->parentWidget())
        if (qobject_cast<const QScrollArea*>(w) != nullptr)
            return true;
    return false;
}

// Shows window, then checks that it lies on the screen's available area, frame included, and that
// every push button (and any extra widget) lies on it too without scrolling.
// The main window's own buttons belong to its form, which scrolls: pass checkButtons false there.
void ExpectFitsScreen(QWidget& window, std::initializer_list<const QWidget*> extra = {}, bool checkButtons = true)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QRect available = window.screen()->availableGeometry();
    SCOPED_TRACE(window.windowTitle().toStdString());
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "window " << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " at "
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << "; screen " << available.width() << "x"
        << available.height();
    const QRect client = GlobalRect(window);
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!checkButtons || !button->isVisibleTo(&window))
            continue;
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(client.contains(GlobalRect(*button)));
        EXPECT_FALSE(InsideScrollArea(*button, window));
    }
    for (const QWidget* widget : extra)
        EXPECT_TRUE(client.contains(GlobalRect(*widget))) << widget->metaObject()->className();
}

class ScreenFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the program does at start-up.
        const QScreen* screen = QGuiApplication::primaryScreen();
        SetCurrentScreen(ClassifyScreen(screen->geometry().width(), static_cast<int>(screen->logicalDotsPerInchX())));
        // The screen is the one configured for the run (width x height in device-independent
        // pixels), not the platform's default one.
        const QString expected = qEnvironmentVariable("CORVANE_EXPECTED_SCREEN");
        if (!expected.isEmpty()) {
            const QSize size = screen->geometry().size();
            ASSERT_EQ(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString(),
                      expected.toStdString());
        }
    }
    ScriptedPrompts prompts;
    PatientRecord FullFamily()
    {
        PatientRecord r;
        r.age = 40;
        r.sisters.count = r.maternalAunts.count = r.paternalAunts.count = r.daughters.count = kGroupCapacity;
        return r;
    }
};

} // namespace

TEST_F(ScreenFitTest, MainWindowAndItsStatusBar)
{
    ScratchSettings scratch;
    CMainFrame frame(*scratch.settings, prompts);
    frame.ShowInitially();
    ExpectFitsScreen(frame, {frame.statusBar()}, false);
}

TEST_F(ScreenFitTest, StartupAndAboutDialogs)
{
    ScratchSettings scratch;
    ScriptedShell shell;
    const ScreenClass screenClass = CurrentScreenClass();
    CStartupDlg startup(*scratch.settings, prompts, shell, CStartupDlg::StartupLayout(screenClass),
                        CStartupDlg::UsesSmallFonts(screenClass));
    ExpectFitsScreen(startup);
    CAboutDlg about;
    ExpectFitsScreen(about);
}

TEST_F(ScreenFitTest, ResultsDialogs)
{
    CRisksDlg risks(prompts);
    ExpectFitsScreen(risks);
    CPrintPreviewDlg preview(ReportInputs{}, CurrentScreenClass(), prompts);
    ExpectFitsScreen(preview);
    CFamilyViewDlg family(FullFamily(), prompts);
    ExpectFitsScreen(family);
}

// The preview of a real report on this screen: the chart's labels and legend stand apart and
// inside its drawing, however little height the screen leaves the chart frame.
TEST_F(ScreenFitTest, PrintPreviewKeepsTheChartApart)
{
    RiskResults results;
    results.startAge = 34;
    results.step = 10;
    results.intervals = 5;
    for (int i = 1; i <= results.intervals; ++i) {
        results.curve.personal[static_cast<std::size_t>(i)] = 0.07 * i;
        results.curve.population[static_cast<std::size_t>(i)] = 0.02 * i;
    }
    ReportPatient patient;
    patient.record = FullFamily();
    patient.record.mother.affectedBreast = 1;
    const ScreenClass screenClass = CurrentScreenClass();
    CPrintPreviewDlg preview(MakeReportInputs(results, patient), screenClass, prompts);
    ExpectFitsScreen(preview);

    const QSize drawn = preview.ChartFrame()->ContentSize();
    EXPECT_GE(drawn.height(), preview.ChartFrame()->DrawingSize().height());
    MeasureForPicture([&](DrawingSurface& s) {
        const RiskChartData& chart = preview.Inputs().chart;
        const std::vector<std::string> left =
            RiskChartConflicts(s, PreviewChartGeometry(drawn.width(), drawn.height(), screenClass), chart);
        EXPECT_EQ(left.size(), RiskChartConflicts(s, PreviewChartGeometry(4000, 4000, screenClass), chart).size());
        for (const std::string& conflict : left)
            EXPECT_TRUE(conflict.find("risk'") == std::string::npos && conflict.find("legend") == std::string::npos
                        && conflict.find("frame") == std::string::npos)
                << conflict;
    });
    EXPECT_LT(preview.TreeFrame()->geometry().bottom(), preview.ChartFrame()->geometry().top());
}

TEST_F(ScreenFitTest, RelativesDialogs)
{
    PatientRecord record = FullFamily();
    CExtraRelativesDlg extra(QStringLiteral("Sisters:"), record.sisters, prompts);
    ExpectFitsScreen(extra);
    CNieceDlg nieces(prompts);
    NieceData nieceData;
    nieces.Load(NieceDialogSisters{}, nieceData);
    ExpectFitsScreen(nieces);
    CCousinDlg cousins(record, prompts);
    ExpectFitsScreen(cousins);
    CHalfSistersDlg halfSisters(record, prompts);
    ExpectFitsScreen(halfSisters);
    CGeneticTestDlg tests(record);
    ExpectFitsScreen(tests);
    nieces.Finish();
}

TEST_F(ScreenFitTest, SmallDialogs)
{
    COvarianAgeDlg ovarian(50, prompts);
    ExpectFitsScreen(ovarian);
    CSecondBreastAgeDlg secondBreast(50, prompts);
    ExpectFitsScreen(secondBreast);
    CFindPatientDlg find;
    ExpectFitsScreen(find);
}
