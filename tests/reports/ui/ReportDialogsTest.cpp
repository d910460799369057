// SPDX-License-Identifier: Apache-2.0
#include "AccessibleNames.h"
#include "ReportTestSupport.h"
#include "ScriptedPrompts.h"
#include "TreeChecks.h"
#include "reports/ui/CFamilyViewDlg.h"
#include "reports/ui/CPrintPreviewDlg.h"
#include "reports/ui/CRisksDlg.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture for the report dialogs. Each test gets a fresh temporary folder for output files and a
// fresh set of scripted prompts, which the dialogs use in place of real modal dialogs so the test
// can read back what was asked and shown.
class ReportDialogsTest : public ::testing::Test {
protected:
    // The application object is made once for the whole suite, before any widget is built, because
    // Qt widgets need one to exist.
    static void SetUpTestSuite() { EnsureApplication(); }

    // Finds a button by its exact visible text and returns the first match in findChildren order.
    QPushButton* Button(QWidget& dialog, const QString& text)
    {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        // A non-fatal failure that names the text searched for; the test keeps running.
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // Deleted with the fixture, so files written by one test never reach another.
    QTemporaryDir m_dir;
    // Shared by every dialog a test builds. Tests set its fields (onDialog, printToFile, pdfPath)
    // before a click and read its counters and messages after it.
    ScriptedPrompts m_prompts;
};

} // namespace

// Each field must show the evaluation's string verbatim, leading space included: " 2.430%" keeps
// its space, so the dialog neither trims nor reformats.
TEST_F(ReportDialogsTest, RisksShowsTheTextsAsTheEvaluationWroteThem)
{
    CRisksDlg dialog(m_prompts);
    EXPECT_EQ(dialog.windowTitle(), "Risks");
    // A default patient and an empty folder are enough, since only the texts are checked.
    dialog.Load(EvaluatedResults(40), ReportPatient{}, QString());
    const struct {
        CRisksDlg::Text field;
        const char* text;
    } rows[] = {
        {CRisksDlg::kRisk10, "12.346%"},   {CRisksDlg::kRisk10Population, " 2.430%"},
        {CRisksDlg::kLifetime, "28.460%"}, {CRisksDlg::kLifetimePopulation, " 9.120%"},
        {CRisksDlg::kNoBrca, "90.00%"},    {CRisksDlg::kNoBrcaPopulation, "99.70%"},
        {CRisksDlg::kBrca1, " 8.230%"},    {CRisksDlg::kBrca1Population, " 0.150%"},
        {CRisksDlg::kBrca2, " 1.770%"},    {CRisksDlg::kBrca2Population, " 0.150%"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(dialog.TextField(r.field)->text().toStdString(), r.text);
}

// A screen reader names each result by its row and column, and every button by its own name.
TEST_F(ReportDialogsTest, RisksNamesEveryTextAndButton)
{
    CRisksDlg dialog(m_prompts);
    dialog.Load(EvaluatedResults(40), ReportPatient{}, QString());
    dialog.show();
    const AccessibleNameWalk walk = WalkAccessibleNames(dialog);
    // Joining the faults gives one failure message that lists them all; an empty string means no
    // unnamed widget was found.
    EXPECT_EQ(walk.faults.join("; ").toStdString(), "");
    // One name for each text field plus two buttons is the minimum; more named widgets are
    // allowed.
    EXPECT_GE(walk.walked, CRisksDlg::kTextCount + 2);
    EXPECT_TRUE(walk.names.contains("Lifetime risk, population"));
    EXPECT_TRUE(walk.names.contains("BRCA2 gene, personal"));
}

// The line about ages without model data of its own shows only for those ages, and goes again
// for the next woman.
TEST_F(ReportDialogsTest, RisksNotesAgesWithoutModelData)
{
    // One dialog is reused for every row, so each Load must also hide a note that an earlier row
    // showed. The last row, 40 after 85, checks exactly that.
    CRisksDlg dialog(m_prompts);
    const struct {
        int age;
        const char* note;
    } rows[] = {{19, "The model has no data for women under 20."},
                {20, ""},
                {84, ""},
                {85, "The model has no data for women over 84."},
                {40, ""}};
    // The rows straddle both borders: 19 and 85 lie outside, 20 and 84 inside.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.age);
        dialog.Load(EvaluatedResults(r.age), ReportPatient{}, QString());
        // isVisibleTo judges visibility relative to the dialog, which is never shown, so the
        // label's own hidden flag decides. An empty note means the label must be hidden.
        EXPECT_EQ(dialog.ModelDataNoteLabel()->isVisibleTo(&dialog), *r.note != '\0');
        if (*r.note) {
            EXPECT_EQ(dialog.ModelDataNoteLabel()->text().toStdString(), r.note);
        }
    }
}

// Typing over a result changes nothing that is previewed: the preview gets the figures the
// evaluation set, and the current patient from the view.
TEST_F(ReportDialogsTest, PreviewGetsTheEvaluatedFiguresAfterATextWasTypedOver)
{
    CRisksDlg dialog(m_prompts);
    std::vector<ReportInputs> previews;
    QStringList pdfFolders;
    // Records the inputs and PDF folder of each print preview opened through the prompts and
    // ignores any other dialog.
    m_prompts.onDialog = [&](QDialog& opened) {
        if (auto* preview = qobject_cast<CPrintPreviewDlg*>(&opened)) {
            previews.push_back(preview->Inputs());
            pdfFolders.append(preview->PdfFolder());
        }
        return 0;
    };
    // The folder given here must reach the preview as its PDF folder.
    dialog.Load(EvaluatedResults(40), SamplePatient("Current"), QStringLiteral("/patients"));

    // Overwrites a personal, a population and a BRCA field with a value that differs from every
    // evaluated one.
    for (const CRisksDlg::Text field : {CRisksDlg::kRisk10, CRisksDlg::kLifetimePopulation, CRisksDlg::kBrca1}) {
        dialog.TextField(field)->selectAll();
        QTest::keyClicks(dialog.TextField(field), "55.5%");
    }
    // Proves the typing took effect, so the checks below show that the preview ignores the fields
    // rather than that typing failed.
    ASSERT_EQ(dialog.TextField(CRisksDlg::kRisk10)->text(), "55.5%");
    QTest::mouseClick(dialog.PrintPreviewButton(), Qt::LeftButton);

    ASSERT_EQ(previews.size(), 1u);
    const ReportInputs& in = previews.front();
    // 12.346 is the figure behind "12.346%", not the 55.5 typed over it.
    EXPECT_DOUBLE_EQ(in.summary.results.risk10, 12.346);
    EXPECT_DOUBLE_EQ(in.summary.results.lifetimeRiskPopulation, 9.12);
    EXPECT_DOUBLE_EQ(in.summary.results.brca1, 8.23);
    EXPECT_EQ(in.summary.results.age, 40);
    // The chart's intervals and curve also come from the evaluation for age 40.
    EXPECT_EQ(in.chart.intervals, 4);
    EXPECT_DOUBLE_EQ(in.chart.curve.personal[4], 0.24);
    EXPECT_EQ(in.record.id, "Current");
    EXPECT_EQ(pdfFolders, QStringList{QStringLiteral("/patients")});

    // The next evaluation overwrites what was typed.
    RiskResults next = EvaluatedResults(50);
    // Only risk10 differs from the plain evaluation, so the check tells the new load apart from
    // the typed text.
    next.risk10 = " 3.000%";
    dialog.Load(next, SamplePatient("Next"), QString());
    EXPECT_EQ(dialog.TextField(CRisksDlg::kRisk10)->text(), " 3.000%");
}

TEST_F(ReportDialogsTest, PreviewLayoutFollowsTheScreenClass)
{
    const struct {
        int screenClass;
        bool compact;
        int summaryPoints; // 0: the dialog's own font
    } rows[] = {{0, false, 0}, {1, true, 9}, {2, false, 9}, {3, true, 8}, {4, false, 8}};
    const ReportInputs in = MakeReportInputs(EvaluatedResults(40), SamplePatient("P1"));
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << "class " << r.screenClass);
        // FromNumber's result is dereferenced without a check, so each row's number must name an
        // existing class.
        CPrintPreviewDlg dialog(in, *ScreenClass::FromNumber(r.screenClass), m_prompts);
        EXPECT_EQ(dialog.windowTitle(), "Print Preview");
        EXPECT_EQ(dialog.IsCompact(), r.compact);
        EXPECT_EQ(dialog.SummaryFont().pointSize(), r.summaryPoints ? r.summaryPoints : dialog.font().pointSize());
        // The page reads top to bottom: summary band, tree, chart, buttons.
        dialog.show();
        // Child geometry is only final once the window is exposed and laid out, so the order
        // checks wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_LT(dialog.TreeFrame()->geometry().bottom(), dialog.ChartFrame()->geometry().top());
        EXPECT_LT(dialog.ChartFrame()->geometry().bottom(), Button(dialog, "Close")->geometry().top());
        // Ten lines of 12 pixels put the tree frame's top at least 120 pixels down.
        EXPECT_GE(dialog.TreeFrame()->geometry().top(), 10 * 12) << "room for ten summary lines";
    }
}

TEST_F(ReportDialogsTest, PreviewPrintsOnlyWhenThePrintDialogIsConfirmed)
{
    CPrintPreviewDlg dialog(MakeReportInputs(EvaluatedResults(40), SamplePatient("P1")), ScreenClass::kStandard,
                            m_prompts);

    // With printToFile still empty the scripted print dialog ends without printing, yet the
    // counter shows it was opened.
    Button(dialog, "Print")->click();
    EXPECT_EQ(m_prompts.printDialogs, 1);
    EXPECT_TRUE(m_prompts.messages.empty()) << "a cancel is silent";

    // Giving a file path makes the scripted print dialog confirm and send the job to that PDF.
    m_prompts.printToFile = m_dir.filePath("printed.pdf");
    Button(dialog, "Print")->click();
    EXPECT_TRUE(QFile::exists(m_prompts.printToFile));
    EXPECT_TRUE(m_prompts.messages.empty());

    // A job that cannot start is told, not passed over in silence.
    m_prompts.printToFile = m_dir.filePath("no-such-folder/printed.pdf");
    Button(dialog, "Print")->click();
    ASSERT_EQ(m_prompts.messages.size(), 1);
    EXPECT_TRUE(m_prompts.messages[0].startsWith("Could not start the print job"))
        << m_prompts.messages[0].toStdString();
}

TEST_F(ReportDialogsTest, PreviewSavesAPdfWhereTheUserChose)
{
    CPrintPreviewDlg dialog(MakeReportInputs(EvaluatedResults(40), SamplePatient("P1")), ScreenClass::kStandard,
                            m_prompts);

    // pdfPath starts empty, so the save prompt yields no path and nothing is written or reported.
    Button(dialog, "Save as PDF...")->click(); // cancelled: no path
    EXPECT_TRUE(m_prompts.messages.empty());

    m_prompts.pdfPath = m_dir.filePath("saved.pdf");
    Button(dialog, "Save as PDF...")->click();
    QFile saved(m_prompts.pdfPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Checks the file's first bytes for the PDF signature, not just that the file exists.
    EXPECT_TRUE(saved.read(5) == "%PDF-");

    m_prompts.pdfPath = m_dir.filePath("no-such-folder/saved.pdf");
    Button(dialog, "Save as PDF...")->click();
    ASSERT_EQ(m_prompts.messages.size(), 1);
    // The message must name the path that could not be written, checked here by its folder name.
    EXPECT_TRUE(m_prompts.messages[0].contains("no-such-folder")) << m_prompts.messages[0].toStdString();
}

TEST_F(ReportDialogsTest, PreviewCopiesThePagePicture)
{
    CPrintPreviewDlg dialog(MakeReportInputs(EvaluatedResults(40), SamplePatient("P1")), ScreenClass::kStandard,
                            m_prompts);
    Button(dialog, "Copy to Clipboard")->click();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The SVG may or may not escape the apostrophe as an XML entity, so the full sentence or its
    // tail is accepted.
    EXPECT_TRUE(mime->data("image/svg+xml").contains("Woman&apos;s age is 40 years.")
                || mime->data("image/svg+xml").contains("age is 40 years."));
    // A bitmap is placed beside the SVG.
    EXPECT_TRUE(mime->hasImage());
}

TEST_F(ReportDialogsTest, FamilyViewCopiesThePictureOfItsFrameAndPrints)
{
    const ReportPatient patient = SamplePatient("P1");
    CFamilyViewDlg dialog(patient.record, m_prompts);
    EXPECT_EQ(dialog.windowTitle(), "Family View");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    Button(dialog, "Copy to clipboard")->click();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // For a family that fits, the SVG viewBox and the bitmap both match the frame's current size.
    const QSize frame = dialog.Frame()->size();
    EXPECT_TRUE(mime->data("image/svg+xml")
                    .contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(frame.width()).arg(frame.height()).toUtf8()));
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), frame);

    // The frame is drawn on a white ground.
    const QImage shown = dialog.Frame()->grab().toImage();
    // Pixel (1, 1) sits in the frame's corner, away from any person drawn, so it shows the ground.
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::white));

    m_prompts.printToFile = m_dir.filePath("tree.pdf");
    Button(dialog, "Print")->click();
    EXPECT_TRUE(QFile::exists(m_prompts.printToFile));
    EXPECT_TRUE(m_prompts.messages.empty());
}

// The largest family scrolls in "Family View" and in the preview's tree frame, and the Family
// View's picture is as large as the tree, not cut at the frame.
TEST_F(ReportDialogsTest, LargestFamilyScrollsAndCopiesWhole)
{
    const PatientRecord largest = LargestFamily(1);
    CFamilyViewDlg view(largest, m_prompts);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // A positive scroll bar maximum shows the frame scrolls rather than shrinking the tree to fit.
    EXPECT_GT(view.Frame()->horizontalScrollBar()->maximum(), 0);
    Button(view, "Copy to clipboard")->click();
    const QImage picture = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    // Wider than the visible drawing and equal to the content width, so the copy holds the whole
    // tree.
    EXPECT_GT(picture.width(), view.Frame()->DrawingSize().width());
    EXPECT_EQ(picture.width(), view.Frame()->ContentSize().width());

    ReportPatient patient;
    patient.record = largest;
    // A default ScreenClass is used; only the tree frame's scrolling is checked.
    CPrintPreviewDlg preview(MakeReportInputs(EvaluatedResults(60), patient), ScreenClass(), m_prompts);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_GT(preview.TreeFrame()->horizontalScrollBar()->maximum(), 0);
}
