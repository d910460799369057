// SPDX-License-Identifier: Apache-2.0
// Renders each relatives dialog for screen classes 0 to 3 into PNG files, to look at layouts.
// Usage: corvane-dialog-shots OUTPUT_DIRECTORY

#include "ScriptedUserPrompts.h"
#include "form/ui/CAgeEntryDlg.h"
#include "form/ui/CCousinDlg.h"
#include "form/ui/CExtraRelativesDlg.h"
#include "form/ui/CFindPatientDlg.h"
#include "form/ui/CGeneticTestDlg.h"
#include "form/ui/CHalfSistersDlg.h"
#include "form/ui/CNieceDlg.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// A mix of counts and filled members, so that each dialog shows some rows holding values and
// others holding unknowns.
PatientRecord SampleRecord()
{
    PatientRecord r;
    r.sisters.count = 4;
    r.daughters.count = 1;
    r.paternalAunts.count = 1;
    r.maternalAunts.count = 2;
    r.sisters.members[0] = {1, 0, 0, 45, kUnknownInt, kUnknownInt, kTestBrca1};
    r.maternalAunts.members[1] = {1, 0, 0, 52, kUnknownInt, kUnknownInt, kTestNegative};
    r.maternalCousins.count = 2;
    r.maternalCousins.groups[1].count = 1;
    r.maternalCousins.groups[1].members[0] = {1, 0, 0, 38, kUnknownInt, kUnknownInt, kTestNone};
    r.paternalUncleDaughters.count = 1;
    r.paternalUncleDaughters.groups[0].count = 2;
    r.paternalHalfSisters.count = 1;
    r.paternalHalfSisters.members[0].age = 61;
    return r;
}

} // namespace

// Exits with 2 if the output directory is missing, 1 if any image cannot be written, and 0
// otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: corvane-dialog-shots OUTPUT_DIRECTORY\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The same prompts object serves every dialog made below.
    ScriptedUserPrompts quiet;
    int failures = 0;
    // Only classes 0 to 3 are rendered; FromNumber returns a value for each of these, so the
    // dereference below always has one.
    for (int number = 0; number <= 3; ++number) {
        const ScreenClass screenClass = *ScreenClass::FromNumber(number);
        // The record and niece data are rebuilt for every class, so each class starts from the
        // same data.
        PatientRecord record = SampleRecord();
        NieceData nieces;
        nieces.sisters[0] = {2, {40, 44}};
        nieces.brother = {1, {kUnknownInt, kUnknownInt}};
        NieceDialogSisters sisters{3, {1, 0, 1}, {45, kUnknownInt, 60}};
        struct Shot {
            const char* name;
            std::function<std::unique_ptr<QDialog>()> make;
        };
        // The factories capture this class's data by reference and run one at a time in the loop
        // below.
        const Shot shots[] = {
            {"extra",
             [&] {
                 return std::make_unique<CExtraRelativesDlg>("Maternal\naunts:", record.sisters, quiet, nullptr,
                                                             screenClass);
             }},
            {"niece",
             [&] {
                 auto d = std::make_unique<CNieceDlg>(quiet, nullptr, screenClass);
                 d->Load(sisters, nieces);
                 return std::unique_ptr<QDialog>(std::move(d));
             }},
            {"cousin", [&] { return std::make_unique<CCousinDlg>(record, quiet, nullptr, screenClass); }},
            {"halfsisters", [&] { return std::make_unique<CHalfSistersDlg>(record, quiet, nullptr, screenClass); }},
            {"genetic", [&] { return std::make_unique<CGeneticTestDlg>(record, nullptr, screenClass); }},
            {"ovarian", [&] { return std::make_unique<COvarianAgeDlg>(kUnknownInt, quiet, nullptr, screenClass); }},
            {"secondbreast", [&] { return std::make_unique<CSecondBreastAgeDlg>(47, quiet, nullptr, screenClass); }},
            {"find", [&] { return std::make_unique<CFindPatientDlg>(nullptr, screenClass); }},
        };
        for (const Shot& shot : shots) {
            // Each dialog is destroyed at the end of its iteration, before the next one is built.
            std::unique_ptr<QDialog> dialog = shot.make();
            dialog->show();
            // Processing events lets the shown dialog lay itself out and paint before its size is
            // read and it is grabbed.
            QApplication::processEvents();
            // For example, the cousin dialog at class 2 is written as "cousin-class2.png".
            const QString file = out.filePath(QStringLiteral("%1-class%2.png").arg(shot.name).arg(number));
            const QSize hint = dialog->sizeHint();
            // The actual size is printed next to the size hint so that a dialog larger or smaller
            // than its hint stands out in the log.
            std::printf("%s class %d: %dx%d (hint %dx%d)\n", shot.name, number, dialog->width(), dialog->height(),
                        hint.width(), hint.height());
            // A failed save is counted and the loop goes on with the remaining shots.
            if (!dialog->grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
