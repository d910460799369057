// SPDX-License-Identifier: Apache-2.0
#include "ReportTestSupport.h"

#include <QPrinter>

// Counts every print dialog asked for. With no scripted file name it answers as a cancel;
// otherwise it sends the print to that file as PDF.
bool ScriptedPrompts::ConfirmPrint(QPrinter& printer, QWidget*)
{
    ++printDialogs;
    if (printToFile.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printToFile);
    return true;
}
