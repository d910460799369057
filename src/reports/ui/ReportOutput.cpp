// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/ReportOutput.h"

#include "form/ui/CurrentScreen.h"
#include "patients/AtomicFile.h"
#include "patients/PatientFileGuard.h"
#include "reports/WomanSummaryPage.h"
#include "reports/ui/QPainterSurface.h"

#include <QBuffer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QSvgGenerator>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

// The picture's reference device is the screen at its normal resolution.
constexpr int kPictureDpi = 96;

// Thin dashes, dots and hatching are a few pixels long on screen; on a fine device they are
// scaled to keep that look.
double PatternScale(int dpi)
{
    // Never below 1: at 600 dpi the scale is 6.25, and at 96 dpi or less it is 1.
    return dpi > kPictureDpi ? dpi / static_cast<double>(kPictureDpi) : 1.0;
}

// Label font sizes become heights at the screen's logical resolution, whatever the surface.
int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, or one reporting no resolution, the pictures' 96 dpi is used
    // instead.
    const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 0;
    return dpi > 0 ? dpi : kPictureDpi;
}

// A picture or a measuring surface at the pictures' resolution.
QImage ReferenceImage(int width, int height)
{
    // The pixels are left unset here; PaintPicture fills them white, and the measuring image is
    // never shown.
    QImage image(width, height, QImage::Format_RGB32);
    // 96 dots per inch is about 3779.5 dots per metre, rounded to 3780, so text measured on this
    // image matches a 96 dpi picture.
    image.setDotsPerMeterX(qRound(kPictureDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kPictureDpi / 0.0254));
    return image;
}

// Rounds up to whole pages and returns at least 1: a length of 2500 on pages of 1000 gives 3. A
// page size of 0 or less gives 1.
int Pages(int length, int page)
{
    return page > 0 ? std::max((length + page - 1) / page, 1) : 1;
}

} // namespace

// Measures each line's advance with the device's metrics and scales the font by maxWidth over the
// widest line. It never goes below two thirds of the size: widest 300 in 240 gives 0.8, in 150 it
// gives 2/3. Unchanged when the lines fit or measure nothing.
QFont FitFontToWidth(const QFont& font, const std::vector<std::string>& lines, double maxWidth, QPaintDevice* device)
{
    const auto widest = [&](const QFont& f) {
        const QFontMetricsF metrics(f, device);
        double w = 0.0;
        for (const std::string& line : lines)
            w = std::max(w, metrics.horizontalAdvance(QString::fromStdString(line)));
        return w;
    };
    const double width = widest(font);
    if (width <= maxWidth || width <= 0.0)
        return font;
    QFont fitted = font;
    const double scale = std::max(maxWidth / width, 2.0 / 3.0);
    // Pixel-sized fonts are truncated to whole pixels, never below 1; point-sized fonts scale
    // exactly.
    if (font.pixelSize() > 0)
        fitted.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
    else
        fitted.setPointSizeF(font.pointSizeF() * scale);
    return fitted;
}

// Returns the geometry with a smaller summary font height when the summary's left lines are too
// wide for their column, otherwise unchanged.
ReportPageGeometry FitSummaryFont(ReportPageGeometry g, const ReportInputs& in, QPaintDevice* device)
{
    const QFont nominal = QPainterSurface::MakeFont(g.summaryFace, g.summaryFontHeight, kFontWeightNormal, device);
    // Room is the column width less a quarter line: x 100, xRight 900 and line height 40 give 790.
    const double room = g.summary.xRight - g.summary.x - g.summary.lineHeight / 4.0;
    const QFont fitted = FitFontToWidth(nominal, SummaryLeftLines(in.summary), room, device);
    // Only a changed pixel size is carried back, as a negative, em-style height.
    if (fitted.pixelSize() != nominal.pixelSize())
        g.summaryFontHeight = -fitted.pixelSize();
    return g;
}

// Runs one print job: the planner gets the surface, page size and resolution once, then each sheet
// is cut into page-sized tiles printed down the rows and across each row.
std::optional<QString> PrintSheets(QPrinter& printer, const SheetPlanner& plan)
{
    printer.setDocName(QString::fromLatin1(kPrintJobName));
    QPainter painter;
    if (!painter.begin(&printer)) {
        // The job is named by its printer, or by its output file when printing to a file.
        const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
        return QObject::tr("Could not start the print job on %1.").arg(name);
    }
    const int X = printer.logicalDpiX(), Y = printer.logicalDpiY();
    const int pageWidth = printer.width(), pageHeight = printer.height();
    QPainterSurface surface(painter, PatternScale(X));
    bool firstPage = true;
    // A 2000×3000 sheet on 1000×1400 pages becomes 2 across by 3 down, 6 pages.
    for (const PrintedSheet& sheet : plan(surface, pageWidth, pageHeight, X, Y)) {
        for (int down = 0; down < Pages(sheet.height, pageHeight); ++down)
            for (int across = 0; across < Pages(sheet.width, pageWidth); ++across) {
                // A new page is started before every tile but the first. If that fails, the
                // painter is ended before the message is returned.
                if (!firstPage && !printer.newPage()) {
                    painter.end();
                    return QObject::tr("The print job did not complete.");
                }
                firstPage = false;
                // Each tile shifts the whole sheet so its part lands on the page. Save and restore
                // keep the shifts from adding up.
                painter.save();
                painter.translate(-across * pageWidth, -down * pageHeight);
                sheet.draw(surface);
                painter.restore();
            }
    }
    if (!painter.end())
        return QObject::tr("The print job did not complete.");
    return std::nullopt;
}

std::optional<QString> PrintReport(QPrinter& printer, const ReportInputs& in)
{
    // The print goes nowhere near the patient file: an output file that is the patient file is
    // refused before the job starts.
    if (auto refusal = CheckNotPatientFile(printer.outputFileName().toStdString(), in.patientFile, "report"))
        return QString::fromStdString(*refusal);
    return PrintSheets(printer, [&](DrawingSurface& surface, int pageWidth, int pageHeight, int X, int Y) {
        // Shared so every sheet's drawing, kept after planning returns, uses one geometry fitted
        // to this printer.
        const auto g = std::make_shared<ReportPageGeometry>(
            FitSummaryFont(PrintedReportPageGeometry(pageWidth, pageHeight, X, Y, ScreenDpi()), in, &printer));
        std::vector<PrintedSheet> sheets;
        for (const ReportSheet& sheet : PlanReportSheets(surface, *g, in, TreeOverflow::NextSheet))
            sheets.push_back(
                {sheet.width, sheet.height, [g, &in, sheet](DrawingSurface& s) { DrawReportSheet(s, *g, in, sheet); }});
        return sheets;
    });
}

std::optional<QString> PrintFamilyTree(QPrinter& printer, const PatientRecord& record, const std::string& patientFile)
{
    if (auto refusal = CheckNotPatientFile(printer.outputFileName().toStdString(), patientFile, "family tree"))
        return QString::fromStdString(*refusal);
    return PrintSheets(printer, [&](DrawingSurface& surface, int pageWidth, int pageHeight, int X, int Y) {
        // The margins are half an inch of device dots on each side: 300 dots at 600 dpi.
        FamilyTreeGeometry g = FamilyViewPrintTreeGeometry(pageWidth, X, Y);
        g.screenDpi = ScreenDpi();
        const TreeRect area{X / 2, Y / 2, pageWidth - X / 2, pageHeight - Y / 2};
        const FamilyTreeLayout layout = LayoutFamilyTree(surface, record, g, area);
        // The sheet is widened or lengthened to the tree's laid-out edge plus a margin when the
        // tree outgrows the page. PrintSheets then tiles it.
        const PrintedSheet sheet{std::max(pageWidth, layout.area.right + X / 2),
                                 std::max(pageHeight, layout.area.bottom + Y / 2),
                                 [layout](DrawingSurface& s) { DrawFamilyTreeLayout(s, layout); }};
        return std::vector<PrintedSheet>{sheet};
    });
}

namespace {

// Draws the pages of an A4 PDF at 600 dots per inch; false when a further page could not be
// started.
using PdfPages = std::function<bool(QPdfWriter& pdf, QPainterSurface& surface)>;

// An A4 PDF of what (a report, a summary) saved at path: made in memory first (it is small) and
// then saved like every other file, complete or not at all, into a device or pipe directly,
// keeping owner and permissions. Never the patient file.
std::optional<std::string> SaveA4Pdf(const std::string& path, const char* what, const std::string& patientFile,
                                     const QString& title, const PdfPages& draw)
{
    // An empty path is refused before the patient-file check and before anything is drawn.
    if (path.empty())
        return QObject::tr("Could not save the %1: no file name given").arg(QLatin1String(what)).toStdString();
    if (auto refusal = CheckNotPatientFile(path, patientFile, what))
        return refusal;
    const auto failure = [&path](const QString& reason) {
        return QObject::tr("Could not save '%1': %2").arg(QString::fromStdString(path), reason).toStdString();
    };
    // The inner block ends the writer and its buffer before the finished bytes are handed to the
    // file writer.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        // 600 dpi with zero margins makes pdf.width() and height() the full A4 page in dots.
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("Corvane"));
        pdf.setTitle(title);
        QPainter painter;
        if (!painter.begin(&pdf))
            return failure(QObject::tr("the PDF could not be started"));
        QPainterSurface surface(painter, PatternScale(pdf.logicalDpiX()));
        // The painter is ended even when drawing failed, and either failure refuses the PDF, so no
        // partial PDF reaches the file.
        const bool started = draw(pdf, surface);
        if (!painter.end() || !started)
            return failure(QObject::tr("the PDF could not be completed"));
    }
    // The file writer's own message, or nothing on success, is the result.
    return WriteFileAtomically(path, [&bytes](std::ostream& out) {
        out.write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
    });
}

} // namespace

std::optional<std::string> ExportReportPdf(const std::string& path, const ReportInputs& in)
{
    // Trimming drops the trailing space the title would have when the id is empty.
    const QString title =
        QObject::tr("Breast cancer risk report %1").arg(QString::fromStdString(in.record.id)).trimmed();
    return SaveA4Pdf(path, "report", in.patientFile, title, [&in](QPdfWriter& pdf, QPainterSurface& surface) {
        const int X = pdf.logicalDpiX(), Y = pdf.logicalDpiY();
        const ReportPageGeometry g =
            FitSummaryFont(PrintedReportPageGeometry(pdf.width(), pdf.height(), X, Y, ScreenDpi()), in, &pdf);
        const std::vector<ReportSheet> sheets = PlanReportSheets(surface, g, in, TreeOverflow::NextSheet);
        const int a4Width = pdf.width(), a4Height = pdf.height();
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (i > 0) {
                // A page of the tree's own size when A4 is too small for it; A4 again after it.
                const ReportSheet& sheet = sheets[i];
                // Only sheets after the first get their own size, in points: dots×72/dpi, so 9000
                // dots at 600 dpi is 1080 pt. The size is set before newPage so it applies to the
                // new page.
                if (sheet.width > a4Width || sheet.height > a4Height)
                    pdf.setPageSize(QPageSize(QSizeF(sheet.width * 72.0 / X, sheet.height * 72.0 / Y), QPageSize::Point,
                                              QString(), QPageSize::ExactMatch));
                else
                    pdf.setPageSize(QPageSize(QPageSize::A4));
                if (!pdf.newPage())
                    return false;
            }
            // The first sheet goes on the page the writer starts with.
            DrawReportSheet(surface, g, in, sheets[i]);
        }
        return true;
    });
}

std::optional<QString> PrintWomanSummary(QPrinter& printer, const WomanSummary& summary, const std::string& patientFile)
{
    if (auto refusal = CheckNotPatientFile(printer.outputFileName().toStdString(), patientFile, "summary"))
        return QString::fromStdString(*refusal);
    return PrintSheets(printer, [&](DrawingSurface& surface, int pageWidth, int pageHeight, int X, int Y) {
        // Shared between the sheets' drawings, as in PrintReport; every sheet takes the full page
        // size.
        const auto g = std::make_shared<WomanSummaryGeometry>(PrintedWomanSummaryGeometry(pageWidth, pageHeight, X, Y));
        std::vector<PrintedSheet> sheets;
        // The page count is measured on the printer's own surface, so the pages split as they will
        // print.
        const int pages = WomanSummaryPageCount(surface, *g, summary);
        for (int page = 0; page < pages; ++page)
            sheets.push_back({pageWidth, pageHeight,
                              [g, &summary, page](DrawingSurface& s) { DrawWomanSummaryPage(s, *g, summary, page); }});
        return sheets;
    });
}

std::optional<std::string> ExportWomanSummaryPdf(const std::string& path, const WomanSummary& summary,
                                                 const std::string& patientFile)
{
    return SaveA4Pdf(path, "summary", patientFile, QString::fromStdString(summary.title),
                     [&summary](QPdfWriter& pdf, QPainterSurface& surface) {
                         // Unlike the report, the summary stays A4 on every page and its font is
                         // not refitted.
                         const WomanSummaryGeometry g = PrintedWomanSummaryGeometry(
                             pdf.width(), pdf.height(), pdf.logicalDpiX(), pdf.logicalDpiY());
                         const int pages = WomanSummaryPageCount(surface, g, summary);
                         for (int page = 0; page < pages; ++page) {
                             if (page > 0 && !pdf.newPage())
                                 return false;
                             DrawWomanSummaryPage(surface, g, summary, page);
                         }
                         return true;
                     });
}

// White ground, antialiased lines and text, and the default pattern scale of 1 at the pictures' 96
// dpi.
QImage PaintPicture(int width, int height, const PictureDrawing& draw)
{
    QImage image = ReferenceImage(width, height);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterSurface surface(painter);
    draw(surface);
    painter.end();
    return image;
}

// Builds the SVG in memory and returns empty bytes when painting cannot begin or end, the case
// SaveSvg treats as failure.
QByteArray PaintSvg(int width, int height, const PictureDrawing& draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    // A view box equal to the size makes one SVG unit one picture pixel.
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(kPictureDpi);
    QPainter painter;
    if (!painter.begin(&svg))
        return {};
    // The white ground is painted explicitly, since an SVG has no background of its own.
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    QPainterSurface surface(painter);
    draw(surface);
    if (!painter.end())
        return {};
    return bytes;
}

QMimeData* MakePictureMimeData(int width, int height, const PictureDrawing& draw)
{
    // The mime data is returned to the caller to own; the clipboard takes it over in the copy
    // functions.
    auto* mime = new QMimeData;
    // The same drawing is painted twice: once as SVG and once as a bitmap, for programs that take
    // only one of the two.
    mime->setData(QStringLiteral("image/svg+xml"), PaintSvg(width, height, draw));
    mime->setImageData(PaintPicture(width, height, draw));
    return mime;
}

void CopyPictureToClipboard(int width, int height, const PictureDrawing& draw)
{
    QGuiApplication::clipboard()->setMimeData(MakePictureMimeData(width, height, draw));
}

// Gives a measuring pass a throwaway 1×1 surface at the pictures' resolution, so measured text
// sizes match the drawn pictures; nothing painted is kept.
void MeasureForPicture(const PictureDrawing& measure)
{
    QImage reference = ReferenceImage(1, 1);
    QPainter painter(&reference);
    QPainterSurface surface(painter);
    measure(surface);
}

QMimeData* MakeReportPictureMimeData(const ReportInputs& in)
{
    QImage reference = ReferenceImage(1, 1);
    // The summary font is fitted against the same 96 dpi reference the picture will be drawn at.
    const ReportPageGeometry g = FitSummaryFont(ClipboardReportPageGeometry(LargeFonts(), ScreenDpi()), in, &reference);
    ReportSheet sheet;
    // GrowSheet planning keeps everything on the first sheet, whose size becomes the picture's.
    MeasureForPicture([&](DrawingSurface& s) { sheet = PlanReportSheets(s, g, in, TreeOverflow::GrowSheet).front(); });
    return MakePictureMimeData(sheet.width, sheet.height, [&](DrawingSurface& s) { DrawReportSheet(s, g, in, sheet); });
}

void CopyReportToClipboard(const ReportInputs& in)
{
    QGuiApplication::clipboard()->setMimeData(MakeReportPictureMimeData(in));
}
