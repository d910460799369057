/*
 * Checks the SVG surface by drawing the same family trees, risk chart and legend on it and on the
 * recording surface, then comparing the two drawings one element at a time.
 * SvgWithRecordingMetrics gives the SVG surface the recording surface's font metrics, so both get
 * the same layout. ReadElements uses regular expressions to read the SVG document back into lines,
 * boxes and text anchors in the recording surface's terms, and ExpectSameDrawing pairs them with
 * the recorded items in order. Two further tests check the SVG surface alone: its escaping,
 * sizing, title and hatch pattern, and its own text widths and font height.
 */
#include "reports/SvgSurface.h"

#include "reports/FamilyTree.h"
#include "reports/ReportNotes.h"
#include "reports/RiskChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "FamilyTestData.h"
#include "RecordingSurface.h"

namespace {

using Kind = RecordingSurface::Kind;

// The SVG surface with the recording surface's font metrics, so that a routine lays out the same
// drawing on both and the documents can be compared element by element.
class SvgWithRecordingMetrics : public SvgSurface {
public:
    // The size matches the tree rectangle used below. The first selection matches the recording
    // surface's default font, so both start with the same metrics.
    SvgWithRecordingMetrics() : SvgSurface(800, 1100) { SelectFont("Default", 20, kFontWeightNormal); }
    int TextWidth(const std::string& text) const override { return m_metrics.TextWidth(text); }
    int FontHeight() const override { return m_metrics.FontHeight(); }
    void SelectFont(const std::string& face, int height, int weight) override
    {
        SvgSurface::SelectFont(face, height, weight);
        m_metrics.SelectFont(face, height, weight);
    }
    // Save and Restore are forwarded to the recording metrics too, so a restored font gives the
    // same widths on both.
    void Save() override
    {
        SvgSurface::Save();
        m_metrics.Save();
    }
    void Restore() override
    {
        SvgSurface::Restore();
        m_metrics.Restore();
    }

private:
    RecordingSurface m_metrics;
};

// One shape or text read back from the document, in the recording surface's terms.
struct Element {
    Kind kind;
    double x1, y1, x2, y2;
    std::string text;
};

double Attribute(const std::string& element, const std::string& name)
{
    // The leading space keeps a name such as x from matching inside cx or rx.
    const std::regex pattern(" " + name + "=\"([-0-9.e+]+)\"");
    std::smatch match;
    if (!std::regex_search(element, match, pattern))
        ADD_FAILURE() << "no " << name << " in " << element;
    return std::stod(match[1]);
}

std::string Unescaped(std::string text)
{
    // &amp; is replaced last, so "&amp;lt;" ends as "&lt;" rather than "<". Searching again from
    // at + 1 skips the character just inserted.
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, c] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), c);
    }
    return text;
}

std::vector<Element> ReadElements(const std::string& document)
{
    std::vector<Element> out;
    // Group 1 is the tag and group 2 its attributes. For text, group 4 is the content up to
    // </text>, which contains no '<' because the text is escaped.
    const std::regex line("<(line|rect|ellipse|text)( [^>]*)>(([^<]*)</text>)?");
    for (auto it = std::sregex_iterator(document.begin(), document.end(), line); it != std::sregex_iterator(); ++it) {
        const std::string tag = (*it)[1];
        const std::string attributes = (*it)[2];
        if (tag == "line") {
            out.push_back({Kind::Line,
                           Attribute(attributes, "x1"),
                           Attribute(attributes, "y1"),
                           Attribute(attributes, "x2"),
                           Attribute(attributes, "y2"),
                           {}});
        } else if (tag == "rect") {
            // A rect without an x attribute is skipped, so it has no counterpart among the
            // recorded items.
            if (attributes.find(" x=") == std::string::npos)
                continue; // the background, and the hatch pattern's tile
            const double x = Attribute(attributes, "x"), y = Attribute(attributes, "y");
            // A rect whose stroke is none was a FillRect; any other rect was an outlined
            // Rectangle.
            const bool outlined = attributes.find("stroke=\"none\"") == std::string::npos;
            out.push_back({outlined ? Kind::Rectangle : Kind::FillRect,
                           x,
                           y,
                           x + Attribute(attributes, "width"),
                           y + Attribute(attributes, "height"),
                           {}});
        } else if (tag == "ellipse") {
            const double cx = Attribute(attributes, "cx"), cy = Attribute(attributes, "cy");
            const double rx = Attribute(attributes, "rx"), ry = Attribute(attributes, "ry");
            // The centre and radii are turned back into the bounding box the recording surface
            // stores.
            out.push_back({Kind::Ellipse, cx - rx, cy - ry, cx + rx, cy + ry, {}});
        } else {
            // The baseline is 0.905 em below the top of the line.
            const double top = Attribute(attributes, "y") - 0.905 * Attribute(attributes, "font-size");
            const double x = Attribute(attributes, "x");
            out.push_back({Kind::Text, x, top, x, top, Unescaped((*it)[4])});
        }
    }
    return out;
}

void ExpectSameDrawing(const RecordingSurface& recording, const SvgSurface& svg)
{
    const std::vector<Element> elements = ReadElements(svg.Document());
    const std::vector<RecordingSurface::Item>& items = recording.Items();
    // The counts must match first, because the elements are then paired with the items by
    // position.
    ASSERT_EQ(elements.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i) + " " + items[i].text);
        const RecordingSurface::Item& item = items[i];
        const Element& e = elements[i];
        ASSERT_EQ(static_cast<int>(e.kind), static_cast<int>(item.kind));
        EXPECT_NEAR(e.x1, item.x1, 1e-3);
        EXPECT_NEAR(e.y1, item.y1, 1e-3);
        EXPECT_NEAR(e.x2, item.x2, 1e-3);
        EXPECT_NEAR(e.y2, item.y2, 1e-3);
        EXPECT_EQ(e.text, item.text);
    }
}

} // namespace

TEST(SvgSurfaceTest, FamilyTreesHaveTheRecordingSurfacesShapesAndTextsInTheirPlaces)
{
    for (const Family& family : VariedFamilies()) {
        SCOPED_TRACE(family.name);
        const PatientRecord record = family.build();
        RecordingSurface recording;
        SvgWithRecordingMetrics svg;
        const FamilyTreeGeometry g = PreviewClipboardTreeGeometry();
        // Both surfaces draw the same record with the same geometry into the same 800 x 1100
        // rectangle.
        DrawFamilyTree(recording, record, g, TreeRect{0, 0, 800, 1100});
        DrawFamilyTree(svg, record, g, TreeRect{0, 0, 800, 1100});
        ExpectSameDrawing(recording, svg);
    }
}

TEST(SvgSurfaceTest, ChartAndLegendHaveTheRecordingSurfacesShapesAndTexts)
{
    RiskChartData data;
    data.intervals = 4;
    data.step = 10;
    data.startAge = 40;
    for (int i = 1; i <= 4; ++i) {
        data.curve.personal[static_cast<std::size_t>(i)] = 0.03 * i;
        data.curve.population[static_cast<std::size_t>(i)] = 0.02 * i;
    }
    RecordingSurface recording;
    SvgWithRecordingMetrics svg;
    // Each surface gets the same sequence of calls: the chart first, then the tree legend.
    for (DrawingSurface* s : {static_cast<DrawingSurface*>(&recording), static_cast<DrawingSurface*>(&svg)}) {
        DrawRiskChart(*s, RisksDialogChartGeometry(500, 400), data);
        DrawTreeLegend(*s, LegendGeometry{20, 450, 600});
    }
    ExpectSameDrawing(recording, svg);
}

TEST(SvgSurfaceTest, TextIsEscapedAndTheDocumentIsSized)
{
    SvgSurface svg(320, 200);
    // The text holds all five characters that need escaping, and centred alignment must become
    // text-anchor middle.
    svg.Text(10, 20, "Ann & <Bo> \"x\" 'y'", TextAlign::Centre);
    svg.SelectFill(FillStyle::CrossHatch, kRed);
    svg.Rectangle(1, 2, 11, 12);
    // The view box comes from the constructor's size, and the argument becomes the document's
    // title.
    const std::string document = svg.Document("Family tree");
    EXPECT_NE(document.find("viewBox=\"0 0 320 200\""), std::string::npos);
    EXPECT_NE(document.find(">Ann &amp; &lt;Bo&gt; &quot;x&quot; &#39;y&#39;</text>"), std::string::npos);
    EXPECT_NE(document.find("text-anchor=\"middle\""), std::string::npos);
    EXPECT_NE(document.find("<title>Family tree</title>"), std::string::npos);
    EXPECT_NE(document.find("<pattern id=\"cross-hatch\""), std::string::npos);
    EXPECT_NE(document.find("fill=\"url(#cross-hatch)\""), std::string::npos);
}

// These are the SVG surface's own metrics. Narrow glyphs measure less than wide ones, and empty
// text measures 0. Doubling the height must at least double the width, less one for rounding, and
// bold must be wider still.
TEST(SvgSurfaceTest, TextWidthsGrowWithTheTextAndTheFont)
{
    SvgSurface svg(100, 100);
    svg.SelectFont("Arial", -10, kFontWeightNormal);
    const int narrow = svg.TextWidth("iiii");
    const int wide = svg.TextWidth("WWWW");
    EXPECT_LT(narrow, wide);
    EXPECT_EQ(svg.TextWidth(""), 0);
    svg.SelectFont("Arial", -20, kFontWeightNormal);
    EXPECT_GE(svg.TextWidth("WWWW"), 2 * wide - 1);
    svg.SelectFont("Arial", -20, kFontWeightBold);
    EXPECT_GT(svg.TextWidth("WWWW"), 2 * wide);
    EXPECT_EQ(svg.FontHeight(), 23);
}
