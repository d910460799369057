// SPDX-License-Identifier: Apache-2.0
#include "reports/PatientSummary.h"

#include "evaluation/ModelInputRanges.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// Formats into a 256-byte buffer; longer output is cut at 255 characters. The format attribute
// lets the compiler check the arguments.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// %lf skips leading spaces and stops at the first character that is not part of a number, so
// "12.346%" gives 12.346. Text without a leading number gives 0.
double LeadingNumber(const std::string& text)
{
    double value = 0.0;
    if (std::sscanf(text.c_str(), "%lf", &value) != 1)
        return 0.0;
    return value;
}

// An unknown choice and a parous choice with age 0 both read as no information. kUnknownInt marks
// an age known to be unknown. Any other choice value falls through to nulliparous.
std::string ChildbirthLine(const SummaryInputs::FormPart& f)
{
    if (f.parityChoice == kParityUnknown)
        return "No information about childbirth.";
    if (f.parityChoice == kParous) {
        if (f.ageAtFirstChild == 0)
            return "No information about childbirth.";
        if (f.ageAtFirstChild == kUnknownInt)
            return "Age at first child is unknown.";
        return Format("Age at first birth was %d years.", f.ageAtFirstChild);
    }
    return "Person is nulliparous.";
}

// Postmenopausal with age 0 says the status is unknown. Any value other than the three named cases
// is taken as perimenopausal.
std::string MenopauseLine(const SummaryInputs::FormPart& f)
{
    switch (f.menopauseChoice) {
    case kMenopauseNoInformation: return "Menopause status is unknown.";
    case kPostmenopausal:
        if (f.ageAtMenopause == 0)
            return "Menopausal status is unknown.";
        if (f.ageAtMenopause == kUnknownInt)
            return "Age at menopause is unknown.";
        return Format("Age at menopause was %d years.", f.ageAtMenopause);
    case kPremenopausal: return "Person is premenopausal.";
    default: return "Person is perimenopausal.";
    }
}

// %g drops trailing zeros, so 2.5 and 3.0 read "2.5" and "3". Any use other than the three named
// cases counts as current use.
std::string HrtLine(const SummaryInputs::RecordPart& r)
{
    switch (r.hrtUse) {
    case kHrtNever: return "Woman has never used HRT.";
    case kHrtStoppedFiveOrMoreYearsAgo: return "Woman used HRT more than 5 years ago.";
    case kHrtStoppedLessThanFiveYearsAgo:
        return Format("Woman used HRT %g years ago, for a period of %g years.", r.hrtYearsSinceUse, r.hrtYearsUsed);
    default: return Format("Woman has been using HRT for %g years.", r.hrtYearsUsed);
    }
}

} // namespace

SummaryInputs::RecordPart SummaryRecordPart(const PatientRecord& rec)
{
    SummaryInputs::RecordPart r;
    r.heightM = rec.heightM;
    r.weightKg = rec.weightKg;
    r.hrtUse = rec.hrtUse;
    r.hrtYearsUsed = rec.hrtYearsUsed;
    r.hrtYearsSinceUse = rec.hrtYearsSinceUse;
    r.hyperplasia = rec.hyperplasia;
    r.lcis = rec.lcis;
    r.atypicalHyperplasia = rec.atypicalHyperplasia;
    r.ovarianCancer = rec.ovarianCancer;
    r.ageAtOvarianCancer = rec.ageAtOvarianCancer;
    r.ashkenazi = rec.ashkenazi;
    return r;
}

// Each result comes from the text the dialog shows, so its rounding carries into the summary.
SummaryInputs::ResultsPart SummaryResultsPart(const RiskResults& results)
{
    SummaryInputs::ResultsPart p;
    p.age = results.startAge;
    p.risk10 = LeadingNumber(results.risk10);
    p.risk10Population = LeadingNumber(results.risk10Population);
    p.lifetimeRisk = LeadingNumber(results.lifetimeRisk);
    p.lifetimeRiskPopulation = LeadingNumber(results.lifetimeRiskPopulation);
    p.brca1 = LeadingNumber(results.brca1);
    p.brca2 = LeadingNumber(results.brca2);
    return p;
}

std::vector<std::string> SummaryLeftLines(const SummaryInputs& in)
{
    const SummaryInputs::FormPart& f = in.form;
    const SummaryInputs::RecordPart& r = in.record;
    std::vector<std::string> lines;
    lines.push_back(Format("Woman's age is %d years.", in.results.age));
    // An age of 0 or below reads as unknown.
    lines.push_back(f.ageAtMenarche > 0 ? Format("Age at menarche was %d years.", f.ageAtMenarche)
                                        : std::string("Age at menarche is unknown."));
    lines.push_back(ChildbirthLine(f));
    lines.push_back(MenopauseLine(f));
    // Whether height or weight is known comes from the record, but imperial figures come from the
    // form as shown, not converted from the record.
    if (r.heightM < 0)
        lines.push_back("Height is unknown.");
    else
        lines.push_back(f.imperial ? Format("Height is %g ft %g ins.", f.feet, f.inches)
                                   : Format("Height is %g m.", r.heightM));
    if (r.weightKg < 0)
        lines.push_back("Weight is unknown.");
    else
        lines.push_back(f.imperial ? Format("Weight is %g st %g lb.", f.stone, f.pounds)
                                   : Format("Weight is %g kg.", r.weightKg));
    lines.push_back(HrtLine(r));

    // At most one benign-disease line, in the order LCIS, atypical hyperplasia, then hyperplasia.
    if (r.lcis)
        lines.push_back("Woman has had LCIS.");
    else if (r.atypicalHyperplasia)
        lines.push_back("Woman has had atypical hyperplasia.");
    else if (r.hyperplasia)
        lines.push_back("Woman has had hyperplasia without atypia.");
    if (r.ovarianCancer)
        lines.push_back(r.ageAtOvarianCancer > 0 ? Format("Woman had ovarian cancer at age %d.", r.ageAtOvarianCancer)
                                                 : std::string("Woman has had ovarian cancer"));
    // Only the value 1 counts.
    if (r.ashkenazi == 1)
        lines.push_back("Woman is from an Ashkenazi family.");
    return lines;
}

std::vector<std::string> SummaryRightLines(const SummaryInputs::ResultsPart& p)
{
    // Four significant digits: 12.346 gives "12.35" and 0.5 gives "0.5".
    std::vector<std::string> lines{
        Format("Risk after 10 years is %.4g%%.", p.risk10),
        Format("10 year population risk is %.4g%%.", p.risk10Population),
        Format("Lifetime risk is %.4g%%.", p.lifetimeRisk),
        Format("Lifetime population risk is %.4g%%.", p.lifetimeRiskPopulation),
        Format("Probability of a BRCA1 gene is %.4g%%.", p.brca1),
        Format("Probability of a BRCA2 gene is %.4g%%.", p.brca2),
    };
    if (std::string note = ModelDataNote(p.age); !note.empty())
        lines.push_back(std::move(note));
    return lines;
}

// Line k of both columns shares one y; the columns may differ in length.
void DrawPatientSummary(DrawingSurface& surface, const SummaryInputs& in, int x, int y, int xRight, int lineHeight)
{
    const std::vector<std::string> left = SummaryLeftLines(in);
    for (std::size_t k = 0; k < left.size(); ++k)
        surface.Text(x, y + static_cast<int>(k) * lineHeight, left[k], TextAlign::Left);
    const std::vector<std::string> right = SummaryRightLines(in.results);
    for (std::size_t k = 0; k < right.size(); ++k)
        surface.Text(xRight, y + static_cast<int>(k) * lineHeight, right[k], TextAlign::Left);
}

SummaryPlacement PreviewSummaryPlacement(int W, ScreenClass screenClass)
{
    // Line height is 17 on full-width screens, 12 on small ones and 14 otherwise. The right column
    // starts at 45% of W, for example 360 for W 800.
    const int lineHeight = screenClass.IsFullWidth() ? 17 : (screenClass == ScreenClass::kSmall ? 12 : 14);
    return {10, 10, static_cast<int>(0.45 * W), lineHeight};
}

SummaryPlacement PrintedSummaryPlacement(int pageWidth, int X, int Y)
{
    // Scales with the page: the start and the line height are quarters of Y, and the right column
    // starts at mid-page.
    return {X / 2, Y / 4, pageWidth / 2, Y / 4};
}

SummaryPlacement ClipboardSummaryPlacement()
{
    return {30, 25, 300, 25};
}
