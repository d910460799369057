#include "reports/ui/ReportPage.h"

ReportInputs MakeReportInputs(const RiskResults& results, const ReportPatient& patient)
{
    ReportInputs in;
    in.record = patient.record;
    in.summary.form = patient.form;
    in.summary.record = SummaryRecordPart(patient.record);
    in.summary.results = SummaryResultsPart(results);
    in.chart = ChartDataFrom(results);
    return in;
}

ReportPageGeometry PrintedReportPageGeometry(int pageWidth, int X, int Y, int screenDpi)
{
    ReportPageGeometry g;
    g.summaryFontHeight = -(11 * Y / 72);
    g.summary = PrintedSummaryPlacement(pageWidth, X, Y);
    g.tree = PreviewPrintTreeGeometry(pageWidth, X, Y);
    g.tree.screenDpi = screenDpi;
    g.chart = PageChartGeometry(PrintedPageChartPlacement(X, Y));
    return g;
}

ReportPageGeometry ClipboardReportPageGeometry(bool largeFonts, int screenDpi)
{
    ReportPageGeometry g;
    g.fillWidth = kReportPictureWidth;
    g.fillHeight = kReportPictureHeight;
    g.summaryFontHeight = -((largeFonts ? 9 : 11) * screenDpi / 72);
    g.summary = ClipboardSummaryPlacement();
    g.tree = PreviewClipboardTreeGeometry();
    g.tree.screenDpi = screenDpi;
    g.chart = PageChartGeometry(ClipboardPageChartPlacement());
    return g;
}

void DrawReportPage(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in)
{
    if (g.fillWidth > 0 && g.fillHeight > 0)
        surface.FillRect(0, 0, g.fillWidth, g.fillHeight, kWhite);
    {
        SurfaceStateGuard guard(surface);
        surface.SelectFont(g.summaryFace, g.summaryFontHeight, kFontWeightNormal);
        DrawPatientSummary(surface, in.summary, g.summary.x, g.summary.y, g.summary.xRight, g.summary.lineHeight);
    }
    DrawFamilyTree(surface, in.record, g.tree);
    DrawRiskChart(surface, g.chart, in.chart);
}
