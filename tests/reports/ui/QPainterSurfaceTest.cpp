// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/QPainterSurface.h"

#include "reports/FamilyTree.h"
#include "reports/RiskChart.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class QPainterSurfaceTest : public ::testing::Test {
protected:
    // A QGuiApplication must exist before fonts and painters can be used. argc and argv are static
    // because the application keeps referring to them after construction. It is made only once,
    // never deleted, and shared by every test of the suite.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "reports_ui_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }

    // The image serves as the paint device for font metrics and as the canvas the drawing tests
    // compare.
    QImage m_image{QSize(200, 200), QImage::Format_RGB32};
};

} // namespace

TEST_F(QPainterSurfaceTest, FontHeightsAreReadTheClassicWay)
{
    struct Row {
        const char* face;
        int height;
    };
    const Row rows[] = {{"Arial", 16}, {"Arial", 100}, {"Times New Roman", -16}, {"Times New Roman", -60}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.face << " " << r.height);
        const QFont font = QPainterSurface::MakeFont(r.face, r.height, kFontWeightNormal, &m_image);
        // A negative height asks for the em in pixels. A positive one asks for the whole cell,
        // ascent plus descent. The tolerance grows with size: 1 pixel at 16, 3 pixels at 100.
        if (r.height < 0) {
            EXPECT_EQ(font.pixelSize(), -r.height); // the em
        } else {
            EXPECT_NEAR(QFontMetrics(font, &m_image).height(), r.height, 1 + r.height / 50); // the cell
        }
    }
    // The classic faces resolve to their metric twins rather than to an arbitrary default.
    const QFontInfo arial(QPainterSurface::MakeFont("Arial", -20, kFontWeightBold, &m_image));
    // Systems without Arial may substitute Liberation Sans, which has the same metrics, so either
    // family passes.
    EXPECT_TRUE(arial.family().contains("Liberation Sans") || arial.family().contains("Arial"))
        << arial.family().toStdString();
    EXPECT_TRUE(arial.bold());
}

// The painter's font, pen and brush are set before a family tree and a risk chart are drawn
// through the surface. All three must match afterwards, so the drawing routines must restore
// whatever they select.
TEST_F(QPainterSurfaceTest, RoutinesLeaveThePaintersSelection)
{
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    QFont font("Liberation Mono");
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QPen(Qt::green, 4));
    painter.setBrush(Qt::yellow);
    QPainterSurface surface(painter);

    PatientRecord rec;
    rec.ovarianCancer = 1;
    rec.paternalHalfSisters.count = 2;
    DrawFamilyTree(surface, rec, FamilyViewTreeGeometry(rec, 200, 200), {0, 0, 200, 200});
    RiskChartData data;
    data.intervals = 2;
    data.step = 10;
    data.curve.personal = {0.0, 0.1, 0.2};
    DrawRiskChart(surface, RisksDialogChartGeometry(200, 200), data);

    EXPECT_EQ(painter.font(), font);
    EXPECT_EQ(painter.pen(), QPen(Qt::green, 4));
    EXPECT_EQ(painter.brush(), QBrush(Qt::yellow));
}

// A zero-length line with a 3-pixel pen must leave the image pure white. The inner scope ends the
// painter before the comparison, so every drawn pixel is in the image.
TEST_F(QPainterSurfaceTest, ALineToTheCurrentPointLeavesNoMark)
{
    m_image.fill(Qt::white);
    {
        QPainter painter(&m_image);
        QPainterSurface surface(painter);
        surface.SelectPen(PenStyle::Solid, 3, kBlack);
        surface.MoveTo(100, 100);
        surface.LineTo(100, 100);
    }
    QImage blank(m_image.size(), m_image.format());
    blank.fill(Qt::white);
    EXPECT_EQ(m_image, blank);
}
