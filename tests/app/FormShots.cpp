// Shows the main window as it opens on a patient file and saves a picture of it in each state
// that shows or hides fields: HRT stopped less than five years ago, current HRT, her ovarian
// cancer ticked, imperial units, and all of them at once. For each picture it prints where the
// patient scroll bar, the picture, the daughters and "View Family History" stand and whether the
// form scrolls, so that a field appearing can be seen to move nothing.
// Usage (under a display, e.g. xvfb-run): corvane-form-shots PATIENTS.txt OUTPUT_DIRECTORY

#include "AppTestSupport.h"

#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/FamilyTreePicture.h"
#include "app/WindowPlacement.h"
#include "form/FormValues.h"
#include "form/ui/CurrentScreen.h"
#include "patients/PatientFileIO.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

QString Where(const QWidget* w, const QWidget* top)
{
    const QPoint p = w->mapTo(top, QPoint(0, 0));
    return QStringLiteral("%1,%2 %3x%4").arg(p.x()).arg(p.y()).arg(w->width()).arg(w->height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvane-form-shots PATIENTS.txt OUTPUT_DIRECTORY\n");
        return 2;
    }
    const QString patientsPath = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetCurrentScreen(ClassifyScreen(screen->geometry().width(), static_cast<int>(screen->logicalDotsPerInchX())));

    struct State {
        const char* name;
        std::function<void(CCorvaneView&)> apply;
    };
    const State states[] = {
        {"plain", [](CCorvaneView&) {}},
        {"hrt-less-than-5", [](CCorvaneView& v) { v.Button(kFieldHrtUse, kHrtStoppedLessThanFiveYearsAgo)->click(); }},
        {"hrt-current", [](CCorvaneView& v) { v.Button(kFieldHrtUse, kHrtCurrent)->click(); }},
        {"ovarian", [](CCorvaneView& v) { v.Button(kFieldOvarianCancer)->click(); }},
        {"imperial", [](CCorvaneView& v) { v.Button(kFieldUnits, kUnitsImperial)->click(); }},
        {"all",
         [](CCorvaneView& v) {
             v.Button(kFieldHrtUse, kHrtCurrent)->click();
             v.Button(kFieldOvarianCancer)->click();
             v.Button(kFieldUnits, kUnitsImperial)->click();
         }},
    };
    for (const State& s : states) {
        ScratchSettings scratch;
        ScriptedPrompts prompts;
        PatientFile patients;
        if (const auto error = OpenPatientFile(patients, patientsPath.toStdString())) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
        CMainFrame frame(*scratch.settings, prompts, std::move(patients), patientsPath);
        frame.ShowInitially();
        if (!QTest::qWaitForWindowExposed(&frame))
            return 1;
        CCorvaneView& view = *frame.View();
        s.apply(view);
        QTest::qWait(100);
        auto* area = view.findChild<QScrollArea*>();
        const QString file = out.filePath(QStringLiteral("form-%1.png").arg(QString::fromLatin1(s.name)));
        frame.grab().save(file);
        QGroupBox* daughters = nullptr;
        for (QGroupBox* box : view.findChildren<QGroupBox*>())
            if (box->title() == QLatin1String("Daughters:"))
                daughters = box;
        const QSize needed = area->widget()->minimumSizeHint();
        const QSize room = area->maximumViewportSize();
        std::printf("%-16s form needs %dx%d of %dx%d  ", s.name, needed.width(), needed.height(), room.width(),
                    room.height());
        std::printf(
            "%-16s window %dx%d class %d  scroll bars h:%d v:%d  patient bar %s  picture %s  daughters %s  family history %s\n",
            s.name, frame.width(), frame.height(), CurrentScreenClass().Number(),
            area->horizontalScrollBar()->isVisible(), area->verticalScrollBar()->isVisible(),
            qPrintable(Where(view.ScrollBar(), &frame)), qPrintable(Where(view.Picture(), &frame)),
            qPrintable(daughters ? Where(daughters, &frame) : QString()),
            qPrintable(Where(view.PushButton(QStringLiteral("View Family History")), &frame)));
    }
    return 0;
}
