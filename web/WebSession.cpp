// SPDX-License-Identifier: Apache-2.0
#include "WebSession.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/ModelInputRanges.h"
#include "form/AgeEntryController.h"
#include "form/DialogScreen.h"
#include "form/ValueEntry.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "reports/FamilyTree.h"
#include "reports/PatientSummary.h"
#include "reports/ReportNotes.h"
#include "reports/RiskChart.h"
#include "reports/SvgSurface.h"

#include <algorithm>
#include <cctype>

using emscripten::val;

val Bytes(const std::string& text)
{
    return val(emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())))
        .call<val>("slice");
}

std::string WebDocument::Open(const std::string& name, const std::string& text)
{
    PatientFileReadResult read = ReadPatientFile(text);
    if (!read.Ok())
        return "Could not open '" + name + "': " + read.error;
    m_patients.Replace(read.records);
    m_name = name;
    m_modified = false;
    return {};
}

std::string WebDocument::Save()
{
    m_modified = false;
    return FormatPatientFile(m_patients);
}

void WebDocument::New()
{
    m_patients.New();
    m_name = "Untitled.txt";
    m_modified = false;
}

namespace {

// The one-entry dialogs as the browser's own prompt: the entry's text is what the user typed.
class PromptScreen : public DialogScreen {
public:
    explicit PromptScreen(val page, std::string title) : m_page(std::move(page)), m_title(std::move(title)) {}
    std::string Text(int) const override { return m_text; }
    int Choice(int) const override { return 0; }
    void ShowText(int, const std::string& text) override { m_text = text; }
    void ShowChoice(int, int) override {}
    void SetEnabled(int, bool) override {}
    void FocusField(int) override {}
    void ShowMessage(const std::string& text) override { m_page.call<void>("alertMessage", text); }
    // Asks for the entry; false when the user cancelled.
    bool Ask()
    {
        const val answer = m_page.call<val>("askText", m_title, m_text);
        if (answer.isNull() || answer.isUndefined())
            return false;
        m_text = answer.as<std::string>();
        return true;
    }

private:
    val m_page;
    std::string m_title;
    std::string m_text;
};

val TextsObject(const RiskResults& r)
{
    val texts = val::object();
    texts.set("risk10", r.risk10);
    texts.set("risk10Population", r.risk10Population);
    texts.set("lifetimeRisk", r.lifetimeRisk);
    texts.set("lifetimeRiskPopulation", r.lifetimeRiskPopulation);
    texts.set("noBrca", r.noBrca);
    texts.set("brca1", r.brca1);
    texts.set("brca2", r.brca2);
    texts.set("noBrcaPopulation", r.noBrcaPopulation);
    texts.set("brca1Population", r.brca1Population);
    texts.set("brca2Population", r.brca2Population);
    return texts;
}

std::string Lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

WebSession::WebSession(val page) : m_page(std::move(page)), m_controller(m_document.Patients(), *this, *this, *this) {}

FormEntries WebSession::ReadEntries() const
{
    const val read = m_page.call<val>("readEntries");
    const val texts = read["texts"];
    const val choices = read["choices"];
    FormEntries entries;
    for (int f = 0; f < kFormFieldCount; ++f) {
        const auto field = static_cast<FormField>(f);
        entries.Text(field) = texts[f].as<std::string>();
        entries.Choice(field) = choices[f].as<int>();
    }
    return entries;
}

void WebSession::ShowEntries(const FormEntries& entries, std::span<const FormField> fields)
{
    val shown = val::array();
    for (const FormField field : fields) {
        val entry = val::object();
        entry.set("field", static_cast<int>(field));
        entry.set("text", entries.Text(field));
        entry.set("choice", entries.Choice(field));
        shown.call<void>("push", entry);
    }
    m_page.call<void>("showEntries", shown);
}

void WebSession::ApplyFieldStates(const FieldStates& states)
{
    val enabled = val::array();
    val visible = val::array();
    for (int f = 0; f < kFormFieldCount; ++f) {
        enabled.call<void>("push", states.Enabled(static_cast<FormField>(f)));
        visible.call<void>("push", states.Visible(static_cast<FormField>(f)));
    }
    m_page.call<void>("applyFieldStates", enabled, visible);
}

void WebSession::FocusField(FormField field, bool selectAll)
{
    m_page.call<void>("focusField", static_cast<int>(field), selectAll);
}

void WebSession::RedrawFamilyTree()
{
    m_page.call<void>("redrawFamilyTree");
}

void WebSession::SetScrollBar(int position, int patientCount)
{
    m_page.call<void>("setScrollBar", position, patientCount);
}

void WebSession::MarkModified()
{
    m_document.SetModified();
    m_page.call<void>("markModified");
}

void WebSession::ShowMessage(const std::string& text, MessageKind)
{
    m_page.call<void>("showMessage", text);
}

bool WebSession::AskYesNo(const std::string& question)
{
    return m_page.call<bool>("askYesNo", question);
}

bool WebSession::AskOkCancel(const std::string& question, const std::string& details)
{
    return m_page.call<bool>("askYesNo", details.empty() ? question : question + "\n\n" + details);
}

// The page has no such question (it saves by download); answering Cancel keeps everything.
SaveChoice WebSession::AskSaveChanges(const std::string&)
{
    return SaveChoice::Cancel;
}

// The relatives dialogs are not in the web edition yet: the record keeps what it holds.
void WebSession::EditExtraRelatives(const std::string&, RelativeGroup&) {}
void WebSession::EditNieces(const NieceDialogSisters&, NieceData&) {}
void WebSession::EditCousins(PatientRecord&) {}
void WebSession::EditHalfSisters(PatientRecord&) {}
void WebSession::EditGeneticTests(PatientRecord&) {}
void WebSession::ShowFamilyView(const PatientRecord&) {}

int WebSession::AskAge(const std::string& title, int storedAge)
{
    PromptScreen screen(m_page, title);
    AgeEntryController controller(storedAge, screen);
    controller.Start();
    while (screen.Ask()) {
        if (controller.Accept())
            return controller.Value();
    }
    return storedAge;
}

int WebSession::AskOvarianAge(int storedAge)
{
    return AskAge("Age at ovarian cancer", storedAge);
}

int WebSession::AskSecondBreastAge(int storedAge)
{
    return AskAge("Age at which second breast affected", storedAge);
}

std::optional<std::string> WebSession::AskPatientIdToFind()
{
    const val answer = m_page.call<val>("askText", std::string("Find patient: ID"), std::string());
    if (answer.isNull() || answer.isUndefined())
        return std::nullopt;
    return answer.as<std::string>();
}

std::string WebSession::Open(const std::string& name, const std::string& text)
{
    std::string error = m_document.Open(name, text);
    if (!error.empty()) {
        ShowMessage(error);
        return error;
    }
    m_controller.ShowFirstPatient();
    return {};
}

val WebSession::Save()
{
    if (!m_controller.CommitForCommand())
        return val::null();
    return Bytes(m_document.Save());
}

val WebSession::Calculate()
{
    val out = val::object();
    out.set("ok", false);
    if (!m_controller.CommitForCommand())
        return out;
    // A copy: evaluating normalises a perimenopausal woman's age at menopause, which is not the
    // user's edit.
    PatientRecord record = m_document.Patients().Current();
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(record, m_model.incidence, m_model.params, m_model.pen, results);
    if (status != PosteriorStatus::Ok) {
        const std::string message = "Her risks cannot be calculated: " + EvaluationProblemText(status, record) + ".";
        ShowMessage(message);
        out.set("message", message);
        return out;
    }
    out.set("ok", true);
    out.set("texts", TextsObject(results));
    out.set("note", ModelDataNote(results.startAge));
    SvgSurface chart(440, 300);
    DrawRiskChart(chart, RisksDialogChartGeometry(440, 300), ChartDataFrom(results));
    out.set("chart", chart.Document("Risk chart: her risk and the population's by age"));
    return out;
}

std::string WebSession::TreeSvg(int width, int height)
{
    const PatientRecord& record = m_document.Patients().Current();
    SvgSurface svg(width, height);
    FamilyTreeGeometry g = FormTreeGeometry(record, width, height, ScreenClass::kStandard);
    g.screenDpi = 96;
    DrawFamilyTree(svg, record, g, {0, 0, width, height});
    return svg.Document("Family tree");
}

val WebSession::Report()
{
    return val::null();
}

bool WebSession::FindContaining(const std::string& text)
{
    if (text.empty())
        return false;
    PatientFile& patients = m_document.Patients();
    const std::string wanted = Lowered(text);
    const int count = patients.Count();
    for (int step = 0; step < count; ++step) {
        const int index = (patients.CurrentIndex() + step) % count;
        if (Lowered(patients.Id(index)).find(wanted) != std::string::npos) {
            if (!m_controller.CommitForCommand())
                return false;
            GoToPatient(patients, index + 1);
            m_controller.ShowCurrentRecord();
            return true;
        }
    }
    return false;
}
