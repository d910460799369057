// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/WomanSummary.h"
#include "patients/PatientRecord.h"
#include "reports/DrawingSurface.h"
#include "reports/ui/ReportPage.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QByteArray;
class QFont;
class QImage;
class QMimeData;
class QPaintDevice;
class QPrinter;

// Printing, PDF files and clipboard pictures of the report page and of the family tree.

// The summary's left column must end before its right column: a long sentence (HRT used some
// years ago, for some years) in a wide font would otherwise run into the results. Returns font,
// made smaller when the widest of lines would pass maxWidth on device, but never below two
// thirds of its size.
QFont FitFontToWidth(const QFont& font, const std::vector<std::string>& lines, double maxWidth, QPaintDevice* device);
// The page geometry with its summary font fitted on device, leaving a gap of a quarter of a
// line height before the right column.
ReportPageGeometry FitSummaryFont(ReportPageGeometry g, const ReportInputs& in, QPaintDevice* device);

// The name of every print job.
inline constexpr char kPrintJobName[] = "MyPrintJob";

// One sheet of a print job in device dots, with what draws it. A sheet larger than the printer's
// page is spread over as many pages as it needs, left to right and then down.
struct PrintedSheet {
    int width = 0, height = 0;
    std::function<void(DrawingSurface& surface)> draw;
};
// Plans the sheets for pages of pageWidth by pageHeight dots at X by Y dots per inch; surface is
// open on the printer for measuring.
using SheetPlanner =
    std::function<std::vector<PrintedSheet>(DrawingSurface& surface, int pageWidth, int pageHeight, int X, int Y)>;

// Prints the sheets as the job "MyPrintJob" on an already configured printer. Returns nothing on
// success, else the message to show (the job could not be started or did not complete).
std::optional<QString> PrintSheets(QPrinter& printer, const SheetPlanner& plan);

// The report on the printer, laid out in inches from its resolution; a family tree too large for
// the first page at the readable label size is printed on the next. A printer that prints to a
// file refuses the patient file (in.patientFile).
std::optional<QString> PrintReport(QPrinter& printer, const ReportInputs& in);
// The family tree alone, with the tree's printout geometry (parents' line 2 inches down), within
// half-inch margins. A printer that prints to a file refuses patientFile.
std::optional<QString> PrintFamilyTree(QPrinter& printer, const PatientRecord& record,
                                       const std::string& patientFile = {});

// Writes the report as an A4 PDF at 600 dots per inch with the printed page's geometry (from the
// paper's top-left corner): one page, or two when the tree needs a page of its own (that page
// larger than A4 when even A4 is too small for it). Its text stays text. The file is saved as
// WriteFileAtomically saves (complete or not at all; a device or pipe is written into; owner
// and permissions kept). Returns nothing on success, else a message naming the path and the
// reason; path may not be the patient file (in.patientFile).
std::optional<std::string> ExportReportPdf(const std::string& path, const ReportInputs& in);

// The woman's summary as an A4 PDF at 600 dots per inch (PrintedWomanSummaryGeometry), one page
// unless her family needs a second; saved and refused as ExportReportPdf.
std::optional<std::string> ExportWomanSummaryPdf(const std::string& path, const WomanSummary& summary,
                                                 const std::string& patientFile);

// The woman's summary on the printer; refuses patientFile as a printer's output file.
std::optional<QString> PrintWomanSummary(QPrinter& printer, const WomanSummary& summary,
                                         const std::string& patientFile);

using PictureDrawing = std::function<void(DrawingSurface& surface)>;
// The drawing on a white image of width by height pixels at the pictures' resolution (96 dots
// per inch), antialiased: the picture's PNG.
QImage PaintPicture(int width, int height, const PictureDrawing& draw);
// The drawing as an SVG document of width by height units, 96 units per inch, on a white
// ground; empty when it could not be made.
QByteArray PaintSvg(int width, int height, const PictureDrawing& draw);

// A picture of width by height units: an SVG ("image/svg+xml", 96 units per inch) and a PNG of
// width by height pixels, both on a white ground. The caller owns the result.
QMimeData* MakePictureMimeData(int width, int height, const PictureDrawing& draw);
// Replaces whatever the clipboard held with the picture.
void CopyPictureToClipboard(int width, int height, const PictureDrawing& draw);

// Runs measure with a surface on the pictures' reference device (the screen at 96 dots per inch).
void MeasureForPicture(const PictureDrawing& measure);

// The report page as the clipboard picture: 600 by 1040 units, or larger for a large tree;
// summary font by LargeFonts.
QMimeData* MakeReportPictureMimeData(const ReportInputs& in);
void CopyReportToClipboard(const ReportInputs& in);
