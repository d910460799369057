// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/ReportPage.h"

#include "form/FormValues.h"
#include "reports/IconArray.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Truncates toward zero, so fractional inch positions lose their fraction: at Y = 600, 0.45 * Y =
// 270 and 0.6 * Y = 360; at Y = 300 they are 135 and 180.
int Trunc(double v)
{
    return static_cast<int>(v);
}

// The legend spans the header's margins and uses the notes font for its text and labels.
LegendGeometry LegendOf(const ReportPageGeometry& g)
{
    LegendGeometry l;
    l.x = g.left;
    l.width = g.right - g.left;
    l.face = g.face;
    l.fontHeight = g.notesFontHeight;
    l.labelFontHeight = g.notesFontHeight;
    // The notes height is a negative em, so it is negated first: at -69 the symbol's half-size is
    // 69 * 9 / 20 = 31, and it is never below 2.
    l.symbolHalf = std::max(-g.notesFontHeight * 9 / 20, 2);
    return l;
}

// The band of the tree and its legend: from one line under the summary's longer column down to
// the chart.
TreeRect TreeBand(const ReportPageGeometry& g, const ReportInputs& in)
{
    const std::size_t lines =
        std::max(SummaryLeftLines(in.summary).size(), SummaryRightLines(in.summary.results).size());
    return {g.left, g.summary.y + static_cast<int>(lines + 1) * g.summary.lineHeight, g.right, g.treeBandBottom};
}

// Only vertical coordinates move, so the chart keeps its x positions when a grown tree pushes it
// down by the sheet's shift.
RiskChartGeometry Moved(RiskChartGeometry c, int dy)
{
    for (int* y : {&c.yT, &c.yB, &c.legendTop, &c.legendBottom, &c.personalLegendLine.y, &c.populationLegendLine.y,
                   &c.personalLegendText.y, &c.populationLegendText.y})
        *y += dy;
    return c;
}

// The right margin of a sheet that may be wider than the geometry's.
int RightEdge(const ReportPageGeometry& g, const ReportSheet& sheet)
{
    // The sheet keeps the geometry's right margin: g.width 4800 and g.right 4500 on a sheet 5400
    // wide give 5100.
    return sheet.width - (g.width - g.right);
}

void DrawHeader(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in, const ReportSheet& sheet)
{
    // The guard restores the font and pen, so the caller's selection is left as it was.
    SurfaceStateGuard guard(surface);
    surface.SelectFont(g.face, g.headerFontHeight, kFontWeightNormal);
    surface.Text(g.left, g.headerY, ReportHeaderLeft(in.header), TextAlign::Left);
    surface.Text(RightEdge(g, sheet), g.headerY, ReportHeaderRight(in.header), TextAlign::Right);
    surface.SelectPen(PenStyle::Solid, 0, kBlack);
    surface.MoveTo(g.left, g.ruleY);
    surface.LineTo(RightEdge(g, sheet), g.ruleY);
}

void DrawTree(DrawingSurface& surface, const ReportSheet& sheet)
{
    // The layout and the legend's position come from PlanReportSheets; this only draws them.
    DrawFamilyTreeLayout(surface, sheet.treeLayout);
    DrawTreeLegend(surface, sheet.legend);
}

// Her results as women of 100 on a sheet of their own, after the others; not for a woman without
// figures.
void AddExplainedSheet(std::vector<ReportSheet>& sheets, const ReportPageGeometry& g, const ReportInputs& in)
{
    // A message in place of figures means no sheet is added.
    if (in.explained.message)
        return;
    ReportSheet sheet;
    sheet.first = false;
    sheet.tree = false;
    sheet.explained = true;
    // The sheet keeps the geometry's own size; only tree sheets grow.
    sheet.width = g.width;
    sheet.height = g.height;
    sheets.push_back(sheet);
}

} // namespace

SummaryInputs::FormPart SummaryFormPart(const FormValues& values)
{
    SummaryInputs::FormPart f;
    f.ageAtMenarche = values.ageAtMenarche;
    f.parityChoice = values.parity;
    f.ageAtFirstChild = values.ageAtFirstChild;
    f.menopauseChoice = values.menopauseStatus;
    f.ageAtMenopause = values.ageAtMenopause;
    // Imperial only for that exact units value; the imperial height and weight fields are copied
    // whatever the units.
    f.imperial = values.units == kUnitsImperial;
    f.feet = values.heightFeet;
    f.inches = values.heightInches;
    f.stone = values.weightStone;
    f.pounds = values.weightPounds;
    return f;
}

SummaryInputs::FormPart SummaryFormPartOfRecord(const PatientRecord& record)
{
    FormValues values;
    // Units are set before LoadFormValues fills the values, and the summary's imperial flag then
    // follows whatever units the loaded values hold.
    values.units = kUnitsMetric;
    LoadFormValues(record, values);
    return SummaryFormPart(values);
}

ReportInputs MakeReportInputs(const RiskResults& results, const ReportPatient& patient, const std::string& date)
{
    ReportInputs in;
    in.record = patient.record;
    in.summary.form = patient.form;
    in.summary.record = SummaryRecordPart(patient.record);
    in.summary.results = SummaryResultsPart(results);
    in.chart = ChartDataFrom(results);
    // The header is built from the record's id, her place and count in the file, the file name and
    // the date.
    in.header = {patient.record.id, patient.number, patient.count, patient.fileName, date};
    // The footer depends on the start age, the horizon and whether her relative age was estimated.
    in.footer = ReportFooterLines(results.startAge, results.horizon, HasEstimatedRelativeAge(patient.record));
    in.patientFile = patient.patientFile;
    in.explained = ExplainRisk(results, Voice::Clinician);
    return in;
}

ReportPageGeometry PrintedReportPageGeometry(int pageWidth, int pageHeight, int X, int Y, int screenDpi)
{
    ReportPageGeometry g;
    g.width = pageWidth;
    g.height = pageHeight;
    // Everything is in dots from the inch counts: at X = Y = 600 the margins are 300 in from each
    // side, the gap is 37, the header font is -75, the notes font -69 (83 * 600 / 720 = 69.16
    // truncated) and the summary font -91.
    g.left = X / 2;
    g.right = pageWidth - X / 2;
    g.gap = Y / 16;
    g.headerFontHeight = -(9 * Y / 72);
    g.notesFontHeight = -(83 * Y / 720);
    g.headerY = Y / 4;
    g.ruleY = Trunc(0.45 * Y);
    g.summaryFontHeight = -(11 * Y / 72);
    g.summary = PrintedSummaryPlacement(pageWidth, X, Y);
    g.summary.y = Trunc(0.6 * Y);
    g.tree = PreviewPrintTreeGeometry(pageWidth, X, Y);
    g.tree.screenDpi = screenDpi;

    PageChartPlacement chart = PrintedPageChartPlacement(X, Y);
    // The footer lines stand 1.3 notes ems apart: 69 * 1.3 = 89.7, so 89 dots.
    g.footerLineHeight = Trunc(-g.notesFontHeight * 1.3);
    g.footerY = chart.yB + chart.ageLabelGap + chart.fontHeight + Y / 8;
    // The tree's band ends a tenth of an inch above the chart's value labels.
    g.treeBandBottom = chart.yT - chart.valueLabelLift - Y / 10;
    const int footerBottom = g.footerY + 3 * g.footerLineHeight;
    const int bottom = pageHeight - Y / 4;
    if (pageHeight > 0 && footerBottom > bottom) {
        // A short page: the chart and the footer move up, taking room from the tree's band but
        // leaving it an inch and a half under the longest summary.
        const int room = std::max(g.treeBandBottom - (g.summary.y + 11 * g.summary.lineHeight) - 3 * Y / 2, 0);
        const int up = std::min(footerBottom - bottom, room);
        chart.yT -= up;
        chart.yB -= up;
        g.footerY -= up;
        g.treeBandBottom -= up;
    }
    // The chart geometry is made after the move, so it carries the shifted plot top and bottom.
    g.chart = PageChartGeometry(chart);
    return g;
}

// The picture has fixed units, and only the font heights scale with screenDpi: at 96 the header is
// -12, the notes -11 and the summary -14 (-12 with largeFonts). There is no short-page adjustment;
// a picture grows instead.
ReportPageGeometry ClipboardReportPageGeometry(bool largeFonts, int screenDpi)
{
    ReportPageGeometry g;
    g.width = kReportPictureWidth;
    g.height = kReportPictureHeight;
    g.fillGround = true;
    g.left = 30;
    g.right = kReportPictureWidth - 30;
    g.gap = 6;
    g.headerFontHeight = -(9 * screenDpi / 72);
    g.notesFontHeight = -(83 * screenDpi / 720);
    g.headerY = 8;
    g.ruleY = 26;
    g.summaryFontHeight = -((largeFonts ? 9 : 11) * screenDpi / 72);
    g.summary = ClipboardSummaryPlacement();
    g.summary.y = 34;
    g.tree = PreviewClipboardTreeGeometry();
    g.tree.screenDpi = screenDpi;
    const PageChartPlacement chart = ClipboardPageChartPlacement();
    g.chart = PageChartGeometry(chart);
    g.treeBandBottom = chart.yT - chart.valueLabelLift - 10;
    g.footerLineHeight = Trunc(-g.notesFontHeight * 1.3);
    g.footerY = chart.yB + chart.ageLabelGap + chart.fontHeight + 12;
    return g;
}

std::vector<ReportSheet> PlanReportSheets(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in,
                                          TreeOverflow overflow)
{
    // The legend's x and width are set now; its y is known only after the tree is laid out.
    LegendGeometry legend = LegendOf(g);
    const int legendHeight = TreeLegendHeight(surface, legend);
    const TreeRect band = TreeBand(g, in);
    // The legend's height and a gap are taken from the band first, so the legend fits below the
    // tree inside the band.
    const TreeRect area{band.left, band.top, band.right, band.bottom - legendHeight - g.gap};

    ReportSheet first;
    first.width = g.width;
    first.height = g.height;
    // The layout may come out larger than area and is then flagged grown.
    first.treeLayout = LayoutFamilyTree(surface, in.record, g.tree, area);
    if (!first.treeLayout.grown || overflow == TreeOverflow::GrowSheet) {
        // The shift is how far the laid-out tree passes the planned area's bottom: 3000 planned
        // and 3400 laid out give 400, and the sheet is 400 taller. The width grows to hold the
        // tree plus the right margin.
        first.shift = first.treeLayout.area.bottom - area.bottom;
        first.width = std::max(g.width, first.treeLayout.area.right + (g.width - g.right));
        first.height = g.height + first.shift;
        // The legend goes a gap below the tree's drawn bounds, not below the planned area.
        legend.y = first.treeLayout.Bounds().bottom + g.gap;
        first.legend = legend;
        std::vector<ReportSheet> sheets{first};
        // GrowSheet never adds the explained sheet, so a picture is always one sheet.
        if (overflow == TreeOverflow::NextSheet)
            AddExplainedSheet(sheets, g, in);
        return sheets;
    }

    // On paper a tree too large for its band gets a sheet of its own, under the header.
    first.tree = false;
    first.treeLayout = {};
    ReportSheet second;
    second.first = false;
    // The bottom margin equals the header's distance from the top.
    const int margin = g.headerY;
    const TreeRect whole{g.left, g.ruleY + g.gap, g.right, g.height - margin - legendHeight - g.gap};
    FamilyTreeGeometry tree = g.tree;
    // The tree's centre line moves up by as much as its area did, keeping its offset from the
    // area's top: a band top of 1710 and a whole top of 307 move cy up 1403.
    tree.cy += whole.top - band.top;
    second.treeLayout = LayoutFamilyTree(surface, in.record, tree, whole);
    second.width = std::max(g.width, second.treeLayout.area.right + (g.width - g.right));
    // Even a whole sheet may be too small, so this sheet also grows to hold the tree, the gap, the
    // legend and the margin.
    second.height = std::max(g.height, second.treeLayout.area.bottom + g.gap + legendHeight + margin);
    legend.y = second.treeLayout.Bounds().bottom + g.gap;
    second.legend = legend;
    std::vector<ReportSheet> sheets{first, second};
    AddExplainedSheet(sheets, g, in);
    return sheets;
}

void DrawReportSheet(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in,
                     const ReportSheet& sheet)
{
    // Only pictures get a white ground; paper is left as it is.
    if (g.fillGround)
        surface.FillRect(0, 0, sheet.width, sheet.height, kWhite);
    DrawHeader(surface, g, in, sheet);
    if (sheet.explained) {
        SurfaceStateGuard guard(surface);
        surface.SelectFont(g.face, g.summaryFontHeight * 5 / 4, kFontWeightBold);
        const int top = g.ruleY + g.gap;
        surface.Text(g.left, top, std::string(PlainWords(PlainText::ExplainedTitle)), TextAlign::Left);
        DrawExplainedRisk(surface, g.left, top + surface.FontHeight() * 3 / 2, g.right - g.left,
                          std::abs(g.summaryFontHeight) * 6 / 5, in.explained);
        return;
    }
    // A tree's own sheet has only the header and the tree.
    if (!sheet.first) {
        DrawTree(surface, sheet);
        return;
    }
    {
        SurfaceStateGuard guard(surface);
        surface.SelectFont(g.summaryFace, g.summaryFontHeight, kFontWeightNormal);
        DrawPatientSummary(surface, in.summary, g.summary.x, g.summary.y, g.summary.xRight, g.summary.lineHeight);
        if (!sheet.tree) {
            // The note is centred in the band where the tree would have stood.
            const TreeRect band = TreeBand(g, in);
            surface.Text((band.left + band.right) / 2, (band.top + band.bottom) / 2, kTreeOnNextPage,
                         TextAlign::Centre);
        }
    }
    if (sheet.tree)
        DrawTree(surface, sheet);
    // The chart and the footer lines move down by the same shift, so they stay together under a
    // grown tree.
    DrawRiskChart(surface, Moved(g.chart, sheet.shift), in.chart);
    SurfaceStateGuard guard(surface);
    surface.SelectFont(g.face, g.notesFontHeight, kFontWeightNormal);
    for (std::size_t k = 0; k < in.footer.size(); ++k)
        surface.Text(g.left, g.footerY + sheet.shift + static_cast<int>(k) * g.footerLineHeight, in.footer[k],
                     TextAlign::Left);
}

ReportSheet DrawReportPage(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in)
{
    // GrowSheet always plans exactly one sheet, so front() is the whole plan.
    const ReportSheet sheet = PlanReportSheets(surface, g, in, TreeOverflow::GrowSheet).front();
    DrawReportSheet(surface, g, in, sheet);
    return sheet;
}
