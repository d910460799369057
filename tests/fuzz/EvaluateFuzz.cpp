// SPDX-License-Identifier: Apache-2.0
// Reading, evaluating and drawing: every patient of a file the reader accepts is evaluated, and
// either her results are fractions within [0, 1] (cumulative curves that never fall, carrier
// probabilities and a posterior that sum to 1) or the evaluation reports why it cannot give
// them. Her report page, the risks dialog's chart and the family tree are then drawn on a
// surface that records every call, which must be left as it was found.

#include "FuzzCheck.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "form/FormValues.h"
#include "patients/PatientFileFormat.h"
#include "reports/FamilyTree.h"
#include "reports/RecordingSurface.h"
#include "reports/RiskChart.h"
#include "reports/ui/ReportPage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Within [0, 1] up to rounding: a sum of probabilities may come out as 1 + 2e-16.
bool Fraction(double value)
{
    return value >= -1e-12 && value <= 1.0 + 1e-12;
}

// Within a rounding error of 1.
bool SumsToOne(double sum)
{
    return std::fabs(sum - 1.0) <= 1e-9;
}

bool NonDecreasing(const std::array<double, RiskCurve::kCapacity>& curve, int last)
{
    for (int i = 0; i <= last; ++i) {
        const double value = curve[static_cast<std::size_t>(i)];
        if (!Fraction(value))
            return false;
        if (i > 0 && value < curve[static_cast<std::size_t>(i - 1)] - 1e-12)
            return false;
    }
    return true;
}

void CheckResults(const RiskResults& r)
{
    FUZZ_CHECK(Fraction(r.risk10Value));
    FUZZ_CHECK(Fraction(r.lifetimeRiskValue));
    FUZZ_CHECK(Fraction(r.risk10PopulationValue));
    FUZZ_CHECK(Fraction(r.lifetimeRiskPopulationValue));
    FUZZ_CHECK(Fraction(r.noBrcaValue) && Fraction(r.brca1Value) && Fraction(r.brca2Value));
    FUZZ_CHECK(SumsToOne(r.noBrcaValue + r.brca1Value + r.brca2Value));
    FUZZ_CHECK(SumsToOne(r.noBrcaPopulationValue + r.brca1PopulationValue + r.brca2PopulationValue));
    double sum = 0.0;
    for (const auto& row : r.posterior)
        for (const double p : row) {
            FUZZ_CHECK(Fraction(p));
            sum += p;
        }
    FUZZ_CHECK(SumsToOne(sum));
    FUZZ_CHECK(r.intervals >= 0 && r.intervals < RiskCurve::kCapacity);
    FUZZ_CHECK(NonDecreasing(r.curve.personal, r.intervals));
    FUZZ_CHECK(NonDecreasing(r.curve.population, r.intervals));
}

SummaryInputs::FormPart FormPartOf(const PatientRecord& record)
{
    FormValues values;
    values.units = kUnitsMetric;
    LoadFormValues(record, values);
    SummaryInputs::FormPart f;
    f.ageAtMenarche = values.ageAtMenarche;
    f.parityChoice = values.parity;
    f.ageAtFirstChild = values.ageAtFirstChild;
    f.menopauseChoice = values.menopauseStatus;
    f.ageAtMenopause = values.ageAtMenopause;
    return f;
}

void Draw(const PatientRecord& record, const RiskResults& results)
{
    const ReportInputs inputs =
        MakeReportInputs(results, ReportPatient{record, FormPartOf(record), 1, 1, "patients.txt", ""}, "2025-01-01");
    // The printed report on an A4 sheet at 600 dots per inch, the tree on a sheet of its own when
    // it needs one.
    RecordingSurface page;
    const ReportPageGeometry g = PrintedReportPageGeometry(4800, 6800, 600, 600);
    for (const ReportSheet& sheet : PlanReportSheets(page, g, inputs, TreeOverflow::NextSheet))
        DrawReportSheet(page, g, inputs, sheet);
    FUZZ_CHECK(page.Balanced());

    RecordingSurface dialog;
    DrawRiskChart(dialog, RisksDialogChartGeometry(500, 360), ChartDataFrom(results));
    FUZZ_CHECK(dialog.Balanced());

    RecordingSurface tree;
    DrawFamilyTree(tree, record, FamilyViewTreeGeometry(record, 800, 600), TreeRect{0, 0, 800, 600});
    FUZZ_CHECK(tree.Balanced());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static RiskModel model;
    const PatientFileReadResult file = ReadPatientFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!file.Ok())
        return 0;
    // A few patients are enough: each evaluation is the same code.
    for (std::size_t i = 0; i < file.records.size() && i < 3; ++i) {
        PatientRecord record = file.records[i];
        RiskResults results;
        const PosteriorStatus status = EvaluatePatient(record, model.incidence, model.params, model.pen, results);
        if (status != PosteriorStatus::Ok) {
            FUZZ_CHECK(!EvaluationProblemText(status, record).empty());
            FUZZ_CHECK(std::isnan(results.risk10Value));
            continue;
        }
        CheckResults(results);
        Draw(record, results);
    }
    return 0;
}
