#include "reports/ui/ReportOutput.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QSvgGenerator>
#include <algorithm>

#include "form/ui/CurrentScreen.h"
#include "reports/ui/QPainterSurface.h"

namespace {

// The picture's reference device is the screen at its normal resolution.
constexpr int kPictureDpi = 96;

// Thin dashes, dots and hatching are a few pixels long on screen; on a fine device they are
// scaled to keep that look.
double PatternScale(int dpi) { return dpi > kPictureDpi ? dpi / static_cast<double>(kPictureDpi) : 1.0; }

// Label font sizes become heights at the screen's logical resolution, whatever the surface.
int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 0;
    return dpi > 0 ? dpi : kPictureDpi;
}

void DrawOnPaintedPage(QPainter& painter, QPaintDevice& device, const PageDrawing& draw)
{
    const int X = device.logicalDpiX(), Y = device.logicalDpiY();
    QPainterSurface surface(painter, PatternScale(X));
    draw(surface, device.width(), X, Y);
}

} // namespace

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
    if (font.pixelSize() > 0)
        fitted.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
    else
        fitted.setPointSizeF(font.pointSizeF() * scale);
    return fitted;
}

ReportPageGeometry FitSummaryFont(ReportPageGeometry g, const ReportInputs& in, QPaintDevice* device)
{
    const QFont nominal = QPainterSurface::MakeFont(g.summaryFace, g.summaryFontHeight, kFontWeightNormal, device);
    const double room = g.summary.xRight - g.summary.x - g.summary.lineHeight / 4.0;
    const QFont fitted = FitFontToWidth(nominal, SummaryLeftLines(in.summary), room, device);
    if (fitted.pixelSize() != nominal.pixelSize())
        g.summaryFontHeight = -fitted.pixelSize();
    return g;
}

namespace {

void DrawReport(QPaintDevice& device, DrawingSurface& surface, int pageWidth, int X, int Y, const ReportInputs& in)
{
    DrawReportPage(surface, FitSummaryFont(PrintedReportPageGeometry(pageWidth, X, Y, ScreenDpi()), in, &device), in);
}

} // namespace

std::optional<QString> PrintOnePage(QPrinter& printer, const PageDrawing& draw)
{
    printer.setDocName(QString::fromLatin1(kPrintJobName));
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
        return QObject::tr("Could not start the print job on %1.").arg(name);
    }
    DrawOnPaintedPage(painter, printer, draw);
    if (!painter.end())
        return QObject::tr("The print job did not complete.");
    return std::nullopt;
}

std::optional<QString> PrintReport(QPrinter& printer, const ReportInputs& in)
{
    return PrintOnePage(printer, [&](DrawingSurface& s, int pageWidth, int X, int Y) { DrawReport(printer, s, pageWidth, X, Y, in); });
}

std::optional<QString> PrintFamilyTree(QPrinter& printer, const PatientRecord& record)
{
    return PrintOnePage(printer, [&](DrawingSurface& s, int pageWidth, int X, int Y) {
        FamilyTreeGeometry g = FamilyViewPrintTreeGeometry(pageWidth, X, Y);
        g.screenDpi = ScreenDpi();
        DrawFamilyTree(s, record, g);
    });
}

std::optional<std::string> ExportReportPdf(const std::string& path, const ReportInputs& in)
{
    const QString qpath = QString::fromStdString(path);
    const auto failure = [&](const QString& reason) {
        return QObject::tr("Could not write '%1': %2").arg(QDir::toNativeSeparators(qpath), reason).toStdString();
    };
    if (qpath.isEmpty())
        return failure(QObject::tr("no file name given"));
    if (QFileInfo(qpath).isDir())
        return failure(QObject::tr("it is a folder"));

    QSaveFile file(qpath);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("Corvane"));
        pdf.setTitle(QObject::tr("Breast cancer risk report %1").arg(QString::fromStdString(in.record.id)).trimmed());
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            return failure(QObject::tr("the PDF could not be started"));
        }
        DrawOnPaintedPage(painter, pdf, [&](DrawingSurface& s, int pageWidth, int X, int Y) { DrawReport(pdf, s, pageWidth, X, Y, in); });
        if (!painter.end()) {
            file.cancelWriting();
            return failure(QObject::tr("the PDF could not be completed"));
        }
    }
    if (!file.commit())
        return failure(file.errorString());
    return std::nullopt;
}

QMimeData* MakePictureMimeData(int width, int height, const PictureDrawing& draw)
{
    QByteArray svgBytes;
    {
        QBuffer buffer(&svgBytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setResolution(kPictureDpi);
        QPainter painter(&svg);
        painter.fillRect(QRect(0, 0, width, height), Qt::white);
        QPainterSurface surface(painter);
        draw(surface);
    }

    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(kPictureDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kPictureDpi / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QPainterSurface surface(painter);
        draw(surface);
    }

    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), svgBytes);
    mime->setImageData(image);
    return mime;
}

void CopyPictureToClipboard(int width, int height, const PictureDrawing& draw)
{
    QGuiApplication::clipboard()->setMimeData(MakePictureMimeData(width, height, draw));
}

QMimeData* MakeReportPictureMimeData(const ReportInputs& in)
{
    QImage reference(1, 1, QImage::Format_RGB32);
    reference.setDotsPerMeterX(qRound(kPictureDpi / 0.0254));
    reference.setDotsPerMeterY(qRound(kPictureDpi / 0.0254));
    const ReportPageGeometry g = FitSummaryFont(ClipboardReportPageGeometry(LargeFonts(), ScreenDpi()), in, &reference);
    return MakePictureMimeData(kReportPictureWidth, kReportPictureHeight,
                               [&](DrawingSurface& s) { DrawReportPage(s, g, in); });
}

void CopyReportToClipboard(const ReportInputs& in) { QGuiApplication::clipboard()->setMimeData(MakeReportPictureMimeData(in)); }
