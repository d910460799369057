// SPDX-License-Identifier: Apache-2.0
#include "cli/Commands.h"
#include "cli/StandardPaths.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/EvaluationJson.h"
#include "evaluation/ModelInputRanges.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientChoice.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "patients/PrintableText.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <memory>
#include <ostream>

namespace {

// patient and id are exclusive. idGiven comes from the option's count, so even an empty --id
// counts as given.
struct EvaluateOptions {
    std::string path;
    int patient = 0; // 1-based; 0: not given
    std::string id;
    bool idGiven = false;
    bool json = false;
};

// The id in the table: control bytes and bytes that are not UTF-8 escaped, never shortened.
std::string ShownId(const std::string& id)
{
    // A record with no id is shown as "*".
    return id.empty() ? "*" : PrintableText(id, kMaxIdBytes);
}

void WriteTable(std::ostream& out, const PatientRecord& record, int position, int count, const RiskResults& r)
{
    // Each row is a label left-aligned in 22 columns, then personal and population values
    // right-aligned in 10 and 12 columns.
    const auto row = [&out](const char* label, const std::string& personal, const std::string& population) {
        out << std::left << std::setw(22) << label << std::right << std::setw(10) << personal << std::setw(12)
            << population << "\n";
    };
    out << "Patient " << position << " of " << count << ", id " << ShownId(record.id) << ", age " << record.age
        << "\n\n";
    row("", "Personal:", "Population:");
    row("Risk after 10 years:", r.risk10, r.risk10Population);
    row("Lifetime risk:", r.lifetimeRisk, r.lifetimeRiskPopulation);
    row("No BRCA gene:", r.noBrca, r.noBrcaPopulation);
    row("BRCA1 gene:", r.brca1, r.brca1Population);
    row("BRCA2 gene:", r.brca2, r.brca2Population);
    // The end age is the patient's age plus the horizon: age 40 with a horizon of 30 prints "to
    // age 70".
    out << "\nLifetime risk: over " << r.horizon << " years, to age " << record.age + r.horizon << ".\n";
    if (const std::string note = ModelDataNote(record.age); !note.empty())
        out << note << "\n";
    // When there are no intervals, the table ends after the note and no chart is printed.
    if (r.intervals < 1) {
        out << "No chart: the chart runs to at most age 84.\n";
        return;
    }
    out << "\nCumulative risk by age (step " << r.step << " years):\n";
    row("  Age", "Personal", "Population");
    // The loop includes both ends, so it prints intervals + 1 points. A start of 40 with step 5
    // and 8 intervals gives ages 40 to 80. Both curves must hold that many values.
    for (int i = 0; i <= r.intervals; ++i) {
        const auto index = static_cast<std::size_t>(i);
        char age[16];
        // The age is right-aligned in 5 columns, below the "  Age" heading.
        std::snprintf(age, sizeof age, "%5d", r.startAge + i * r.step);
        row(age, PercentText3(r.curve.personal[index]), PercentText3(r.curve.population[index]));
    }
}

// Returns 1 when the file is refused, when no patient matches, or when the chosen patient cannot
// be evaluated. Otherwise it returns 0.
int RunEvaluate(const EvaluateOptions& options, CliContext& context)
{
    std::ifstream in;
    if (auto error = OpenCliInput(options.path, in)) {
        context.err << *error << "\n";
        return 1;
    }
    // The whole file is read with every check, so that a refused file is refused whichever
    // patient is asked for; only the chosen record is kept.
    PatientFileReader reader(in);
    std::optional<std::string> error = reader.ReadHeader();
    PatientChoice choice;
    // An id takes precedence. Without one, the patient number is used, and the first patient is
    // chosen when neither is given.
    if (options.idGiven)
        choice.id = options.id;
    else
        choice.number = options.patient > 0 ? options.patient : 1;
    PatientRecord record, chosen;
    int position = 0;
    // Reading continues after a match so the whole file is checked. The test position == 0 keeps
    // the first match only.
    for (int i = 1; !error && i <= reader.AnnouncedCount(); ++i) {
        error = reader.ReadNext(record);
        if (!error && position == 0 && choice.Matches(record, i)) {
            chosen = record;
            position = i;
        }
    }
    if (!error)
        error = reader.Finish();
    if (error) {
        context.err << InputName(options.path) << ": " << *error << "\n";
        return 1;
    }
    // The file was read without error, but no record matched the id or number.
    if (position == 0) {
        context.err << InputName(options.path) << ": " << choice.MissMessage(reader.AnnouncedCount()) << "\n";
        return 1;
    }

    RiskModel model;
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(chosen, model.incidence, model.params, model.pen, results);
    // A status other than Ok is reported with the patient's number and id and gives status 1.
    // Nothing goes to standard output.
    if (status != PosteriorStatus::Ok) {
        context.err << InputName(options.path) << ": patient " << position << " (id " << PrintableId(chosen.id)
                    << ") cannot be evaluated: " << EvaluationProblemText(status, chosen) << ".\n";
        return 1;
    }
    // An id that is not UTF-8 (a Latin-1 "Zo\xEB") is written with U+FFFD in place of each byte
    // that is not part of a UTF-8 character; JSON can hold nothing else.
    if (options.json)
        context.out << EvaluationJson(chosen, position, results)
                           .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                    << "\n";
    else
        WriteTable(context.out, chosen, position, reader.AnnouncedCount(), results);
    return 0;
}

} // namespace

void AddEvaluateCommand(CLI::App& app, CliContext& context)
{
    auto options = std::make_shared<EvaluateOptions>();
    CLI::App* command = app.add_subcommand(
        "evaluate",
        "Show the full results of one patient (default the first): 10-year and lifetime risk, carrier probabilities, personal and population, and the chart's points; as a table or, with --json, as one JSON object. The patient file is never changed.");
    command->add_option("PATIENTS", options->path, "Patient file to read (-: standard input)")->required();
    // from_chars must take the whole text, so " 3", "+3" and "3x" are refused, as is "0". Refused
    // text is echoed through PrintableText, limited to 20.
    CLI::Option* patient = command->add_option("-p,--patient", options->patient, "Patient number, from 1")
                               ->check(CLI::Validator(
                                   [](std::string& text) {
                                       int number = 0;
                                       const auto [end, error] =
                                           std::from_chars(text.data(), text.data() + text.size(), number);
                                       if (error == std::errc{} && end == text.data() + text.size() && number >= 1)
                                           return std::string();
                                       return "patients are numbered from 1, found '" + PrintableText(text, 20) + "'";
                                   },
                                   "N >= 1"));
    CLI::Option* id = command->add_option("--id", options->id, "Patient id (the first patient with that id)");
    // Giving both --patient and --id is a parse error, which exits with status 2.
    patient->excludes(id);
    command->add_flag("--json", options->json, "One JSON object instead of the table");
    command->callback([options, id, &context] {
        // The id option's count is read after the parse, because an empty id string could not tell
        // whether --id was given.
        options->idGiven = id->count() > 0;
        context.status = RunEvaluate(*options, context);
    });
}
