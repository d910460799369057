// SPDX-License-Identifier: Apache-2.0
// The form has one arrangement per screen class: a field that appears or disappears moves and
// resizes nothing else, the form fits the window's default size in every state, and the patient
// scroll bar stays where it is for every patient.

#include "AppTestSupport.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "form/FormValues.h"
#include "form/ui/CurrentScreen.h"
#include "patients/PatientFileIO.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Where every shown widget of the form stands, in window coordinates.
using Geometry = QMap<const QWidget*, QRect>;

// Records every widget under the view that is visible relative to the frame, keyed by pointer,
// with its top-left mapped into frame coordinates and its size. Hidden widgets are left out, so a
// field that appears or disappears changes which keys are present rather than any recorded
// rectangle.
Geometry Snapshot(const CMainFrame& frame)
{
    // Pending layout requests are delivered first, so geometry changed by the last click is
    // already applied when positions are read; otherwise the snapshot could still hold the old
    // layout and a real move would go unseen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    Geometry g;
    for (const QWidget* w : frame.View()->findChildren<QWidget*>())
        if (w->isVisibleTo(&frame))
            g.insert(w, QRect(w->mapTo(&frame, QPoint(0, 0)), w->size()));
    return g;
}

// The widgets shown in both that stand elsewhere or have another size in after.
QStringList Moved(const Geometry& before, const Geometry& after)
{
    // Only widgets present in both snapshots are compared. A widget found in just one of them is
    // skipped, which is what lets a field show or hide without failing. Each moved widget is named
    // by its class name, followed by its text when it is a button, so a failure points at the
    // widget.
    QStringList moved;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto other = after.constFind(it.key());
        if (other != after.cend() && *other != it.value()) {
            const QWidget* w = it.key();
            QString name = QString::fromLatin1(w->metaObject()->className());
            if (const auto* b = qobject_cast<const QAbstractButton*>(w))
                name += QLatin1Char(' ') + b->text();
            moved.append(name);
        }
    }
    return moved;
}

// Saves the current screen class and large-font flag, switches to the given class with the
// large-font setting that class implies, and puts both back on destruction so later tests see the
// screen they started with.
struct ScreenClassScope {
    explicit ScreenClassScope(ScreenClass screenClass) : saved(CurrentScreenClass()), savedLargeFonts(LargeFonts())
    {
        SetCurrentScreen({screenClass, screenClass.ImpliesLargeFonts()});
    }
    ~ScreenClassScope() { SetCurrentScreen({saved, savedLargeFonts}); }
    ScreenClass saved;
    bool savedLargeFonts;
};

// Reads the example families file from the source tree; a read error is recorded as a non-fatal
// failure and whatever the file holds is still returned.
PatientFile ExamplePatients()
{
    PatientFile file;
    const auto error = OpenPatientFile(file, CORVANE_SOURCE_DIR "/examples/families.txt");
    EXPECT_FALSE(error.has_value());
    return file;
}

} // namespace

TEST(FormLayout, ShowingAFieldMovesNothingAndNothingScrolls)
{
    struct State {
        const char* name;
        std::function<void(CCorvaneView&)> apply;
    };
    const State states[] = {
        {"HRT less than 5 years ago",
         [](CCorvaneView& v) { v.Button(kFieldHrtUse, kHrtStoppedLessThanFiveYearsAgo)->click(); }},
        {"HRT current user", [](CCorvaneView& v) { v.Button(kFieldHrtUse, kHrtCurrent)->click(); }},
        {"her ovarian cancer", [](CCorvaneView& v) { v.Button(kFieldOvarianCancer)->click(); }},
        {"imperial units", [](CCorvaneView& v) { v.Button(kFieldUnits, kUnitsImperial)->click(); }},
        {"HRT never again", [](CCorvaneView& v) { v.Button(kFieldHrtUse, kHrtNever)->click(); }},
        {"metric units again", [](CCorvaneView& v) { v.Button(kFieldUnits, kUnitsMetric)->click(); }},
    };
    // Each screen class gets its own frame at that class's default size. The scope is declared
    // before the frame, so the frame is destroyed first and the screen class is restored only
    // after it.
    for (ScreenClass screenClass : {ScreenClass::kStandard, ScreenClass::kNarrow, ScreenClass::kWideLargeFonts}) {
        SCOPED_TRACE(::testing::Message() << "screen class " << screenClass.Number());
        ScreenClassScope scope(screenClass);
        ScratchSettings scratch;
        ScriptedPrompts prompts;
        CMainFrame frame(*scratch.settings, prompts, ExamplePatients());
        frame.resize(CMainFrame::DefaultSize(screenClass));
        frame.show();
        auto* area = frame.View()->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        // The baseline rolls forward after each state, so each step is compared with the one
        // before it. The states build on each other; for example, imperial units are applied while
        // ovarian cancer is still ticked.
        Geometry before = Snapshot(frame);
        for (const State& s : states) {
            SCOPED_TRACE(s.name);
            s.apply(*frame.View());
            const Geometry after = Snapshot(frame);
            EXPECT_EQ(Moved(before, after), QStringList());
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(area->verticalScrollBar()->isVisible());
            before = after;
        }
        // Any prompt raised by the clicks fails the class; all messages are joined with '|' so
        // every one shows in the failure.
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
    }
}

TEST(FormLayout, PatientScrollBarStaysInPlaceForEveryPatient)
{
    ScratchSettings scratch;
    ScriptedPrompts prompts;
    CMainFrame frame(*scratch.settings, prompts, ExamplePatients());
    frame.resize(CMainFrame::DefaultSize(CurrentScreenClass()));
    frame.show();
    QScrollBar* bar = frame.View()->ScrollBar();
    const Geometry first = Snapshot(frame);
    // The frame opens on patient 1 and each single step of the bar advances one patient, so the
    // loop visits patients 2 to Count. Every snapshot is compared with the first one, not the
    // previous one, so slow drift is also caught.
    for (int patient = 2; patient <= frame.View()->Patients().Count(); ++patient) {
        SCOPED_TRACE(patient);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        ASSERT_EQ(frame.View()->PatientNumber(), patient);
        const Geometry shown = Snapshot(frame);
        // The bar's own rectangle is checked separately, so a failure names it directly rather
        // than only appearing in the list of moved widgets.
        EXPECT_EQ(shown.value(bar), first.value(bar));
        EXPECT_EQ(Moved(first, shown), QStringList());
    }
}

TEST(FormLayout, WindowOpensNoLargerThanTheScreen)
{
    // The offscreen screen is smaller than the default size of the desktop arrangement.
    ScreenClassScope scope(ScreenClass::kStandard);
    ScratchSettings scratch;
    ScriptedPrompts prompts;
    CMainFrame frame(*scratch.settings, prompts);
    frame.ShowInitially();
    const QRect available = frame.screen()->availableGeometry();
    // Precondition: the available area must be narrower than the standard default width. Otherwise
    // the containment check would pass without the window ever having to shrink.
    ASSERT_LT(available.width(), CMainFrame::DefaultSize(ScreenClass::kStandard).width());
    EXPECT_TRUE(available.contains(frame.frameGeometry()))
        << frame.frameGeometry().width() << "x" << frame.frameGeometry().height();
    // What does not fit scrolls, so "Calculate Risk" can be reached.
    EXPECT_TRUE(frame.View()->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
}
