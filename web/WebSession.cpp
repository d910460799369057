// SPDX-License-Identifier: Apache-2.0
#include "WebSession.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/ModelInputRanges.h"
#include "form/ValueEntry.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "patients/PrintableText.h"
#include "patients/RecoveryCopy.h"
#include "reports/FamilyTree.h"
#include "reports/PatientSummary.h"
#include "reports/ReportNotes.h"
#include "reports/RiskChart.h"
#include "reports/SvgSurface.h"
#include "reports/ui/ReportPage.h"

#include <algorithm>
#include <cctype>
#include <ctime>

using emscripten::val;

val Bytes(const std::string& text)
{
    // The view reads the string's bytes in place, and slice copies them into a Uint8Array owned by
    // JavaScript. The result stays valid after the string is freed or the module's memory moves.
    return val(emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())))
        .call<val>("slice");
}

// {title, text, choices}, with the choices kept in their order, for the page's own question box.
val QuestionValue(const PromptQuestion& question)
{
    val out = val::object();
    out.set("title", question.title);
    out.set("text", question.text);
    val choices = val::array();
    for (const std::string& choice : question.choices)
        choices.call<void>("push", choice);
    out.set("choices", choices);
    return out;
}

void WebPrompts::ShowMessage(const std::string& text, MessageKind)
{
    // The message kind is dropped; the page shows every message the same way.
    m_page.call<void>("showMessage", text);
}

bool WebPrompts::AskYesNo(const std::string& question)
{
    return m_page.call<bool>("askYesNo", question);
}

bool WebPrompts::AskOkCancel(const std::string& question, const std::string& details)
{
    // The browser's box has no unfolding part: a long list follows the question whole.
    return m_page.call<bool>("askYesNo", details.empty() ? question : question + "\n\nAll of them:\n" + details);
}

SaveChoice WebPrompts::AskSaveChanges(const std::string& question)
{
    // The page asks before it replaces the list (WebSession::CloseQuestion), with Save; a question
    // asked inside a call can only discard or keep, as the browser's box has two buttons.
    const std::vector<std::string> choices = PatientDocument::SaveChangesChoices();
    // Entries 1 and 2 of the save choices label OK and Cancel; entry 0 is never offered here. OK
    // maps to Discard, anything else to Cancel.
    return m_page.call<bool>("askYesNo", question + "\n\nOK: " + choices[1] + "\nCancel: " + choices[2])
               ? SaveChoice::Discard
               : SaveChoice::Cancel;
}

int WebPrompts::AskChoice(const std::string& title, const std::string& question,
                          const std::vector<std::string>& choices)
{
    // The browser's box has two buttons: OK is the first choice, Cancel the last (Escape's).
    if (choices.size() < 2)
        return 0;
    const std::string text = title + "\n\n" + question + "\n\nOK: " + choices.front() + "\nCancel: " + choices.back();
    // With three choices, OK gives 0 and Cancel gives 2; a choice in between cannot be picked from
    // this box.
    return m_page.call<bool>("askYesNo", text) ? 0 : static_cast<int>(choices.size()) - 1;
}

namespace {

// The ten result texts, passed as the evaluation formatted them.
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
    // The cast to unsigned char keeps tolower defined for bytes of 0x80 and above; such bytes come
    // back unchanged in the "C" locale.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "family.txt" -> "family"
std::string Stem(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // A leading dot keeps the name whole, so ".txt" stays ".txt". Only the last extension goes:
    // "a.b.txt" becomes "a.b".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

// Members are built in declaration order: the document uses the prompts, and the controller uses
// the document's patients and history. The session itself is passed twice, for two of the
// controller's roles.
WebSession::WebSession(val page)
    : m_page(page), m_prompts(page), m_document(m_prompts),
      m_controller(m_document.Patients(), *this, *this, m_prompts, &m_document.History())
{
    // The page learns of every change of the modified flag and of the edit history through these
    // two calls.
    m_document.SetModifiedHandler([this](bool) { m_page.call<void>("markModified"); });
    m_document.History().SetChangedHandler([this] { m_page.call<void>("historyChanged"); });
}

FormEntries WebSession::ReadEntries() const
{
    // The page answers {texts, choices}, two arrays indexed by field id; every field id from 0 to
    // kFormFieldCount - 1 is read.
    const val read = m_page.call<val>("readEntries");
    const val texts = read["texts"];
    const val choices = read["choices"];
    FormEntries entries;
    for (int f = 0; f < kFormFieldCount; ++f) {
        const auto field = static_cast<FormField>(f);
        entries.Text(field) = texts[f].as<std::string>();
        entries.Choice(field) = choices[f].as<int>();
    }
    // The page shows an id that is not UTF-8 as Windows-1252 text: the bytes come back as read
    // unless the user changed the text.
    std::string& id = entries.Text(kFieldPatientId);
    // m_shownId is the stored id last shown by ShowEntries, so it must have been shown before this
    // read maps it back.
    id = StoredId(id, m_shownId);
    return entries;
}

void WebSession::ShowEntries(const FormEntries& entries, std::span<const FormField> fields)
{
    val shown = val::array();
    for (const FormField field : fields) {
        val entry = val::object();
        entry.set("field", static_cast<int>(field));
        if (field == kFieldPatientId) {
            // Remembers the stored id, so ReadEntries can map the page's text back to the same
            // bytes.
            m_shownId = entries.Text(field);
            entry.set("text", ShownId(m_shownId));
        } else {
            entry.set("text", entries.Text(field));
        }
        entry.set("choice", entries.Choice(field));
        shown.call<void>("push", entry);
    }
    m_page.call<void>("showEntries", shown);
}

void WebSession::ApplyFieldStates(const FieldStates& states)
{
    val enabled = val::array();
    val visible = val::array();
    // Both arrays hold one flag per field id, in id order.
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
    // Setting the flag also reaches the page through the modified handler set in the constructor.
    m_document.SetModified(true);
}

void WebSession::OpenDialog(std::unique_ptr<WebDialog> dialog)
{
    // Replaces any dialog already open.
    m_dialog = std::move(dialog);
    // The form's action goes on and ends while the dialog is open: what it commits is not an
    // edit of its own, but part of the one step the action makes when it runs again.
    m_document.History().Hold(true);
    // The page opens the dialog before Start fills it, since the controller writes through the
    // page's dialog functions.
    m_page.call<void>("openDialog", m_dialog->Description());
    m_dialog->Start();
}

void WebSession::CloseDialog(bool accepted)
{
    // Finish comes before closing, so later reads by the controller store nothing.
    m_dialog->Finish();
    m_page.call<void>("closeDialog");
    // Hold is lifted before the replay, so the replayed commit and RecordEdits below land as one
    // step.
    m_document.History().Hold(false);
    // The form's action again, which now receives what the dialog left. An age asked for and
    // not given leaves the stored one, which the form already shows.
    m_replaying = accepted || m_dialog->Kind() != WebDialogKind::Age;
    // When not replaying the switch falls into the Age case, which breaks out at once.
    switch (m_replaying ? m_dialog->Kind() : WebDialogKind::Age) {
    case WebDialogKind::ExtraRelatives: m_controller.OnGroupNumberEdited(m_dialog->NumberField()); break;
    case WebDialogKind::Nieces: m_controller.OnAffectedNieces(); break;
    case WebDialogKind::Cousins: m_controller.OnAffectedCousins(); break;
    case WebDialogKind::HalfSisters: m_controller.OnHalfSisters(); break;
    case WebDialogKind::GeneticTests: m_controller.OnGeneticTesting(); break;
    case WebDialogKind::Age:
        if (!m_replaying)
            break;
        if (m_dialog->SecondBreast())
            m_controller.OnBilateralClicked(m_dialog->AgeRelative());
        else
            m_controller.OnOvarianClicked(m_dialog->AgeRelative());
        break;
    }
    // Cleared before the reset, so a later form call does not take a stale dialog's values.
    m_replaying = false;
    m_dialog.reset();
    // The action's one step: what the form committed again, or a box ticked before an age that
    // was not given (the action does not run again then).
    m_document.History().RecordEdits();
}

void WebSession::DialogFieldEdited(int field)
{
    // Edits that arrive with no dialog open are dropped.
    if (m_dialog)
        m_dialog->FieldEdited(field);
}

void WebSession::DialogAccept()
{
    // If the controller refuses OK, the dialog stays open and nothing is replayed.
    if (m_dialog && m_dialog->Accept())
        CloseDialog(true);
}

void WebSession::DialogCancel()
{
    if (m_dialog)
        CloseDialog(false);
}

void WebSession::FieldTyped(int id)
{
    const auto field = static_cast<FormField>(id);
    const FormFieldInfo& info = FieldInfo(field);
    // A field tied to a relation but to no single relative's item is a group count, so the field
    // is remembered for the dialog that the count may open.
    if (info.relation >= 0 && info.relativeItem < 0)
        GroupNumberEdited(field);
    else
        m_controller.OnFieldEdited(field);
}

void WebSession::BoxClicked(int id)
{
    const auto field = static_cast<FormField>(id);
    // The edit is reported first, so the controller sees the new tick before any click rule runs.
    m_controller.OnFieldEdited(field);
    if (field == kFieldOvarianCancer) {
        m_controller.OnWomanOvarianCancerClicked();
        return;
    }
    // Finds the relative whose breast, bilateral or ovarian box was clicked; each such rule ends
    // the search without the commit below.
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        const RelativeFields& f = FieldsOf(relative);
        if (field == f.breast)
            m_controller.OnBreastCancerClicked(relative);
        else if (field == f.bilateral)
            BilateralClicked(relative);
        else if (field == f.ovarian)
            OvarianClicked(relative);
        else
            continue;
        return;
    }
    // A box without a rule of its own is a step of its own in the undo history.
    m_controller.OnCommitRequested();
}

void WebSession::ChoiceMade(int id, int choice)
{
    const auto field = static_cast<FormField>(id);
    // The choice is reported as an edit, then its own rule runs, and every choice is committed as
    // a step.
    m_controller.OnFieldEdited(field);
    switch (field) {
    case kFieldParity: m_controller.OnParityChosen(choice); break;
    case kFieldMenopauseStatus: m_controller.OnMenopauseChosen(); break;
    case kFieldHrtUse: m_controller.OnHrtUseChosen(choice); break;
    case kFieldUnits: m_controller.OnUnitsChosen(choice); break;
    default: break;
    }
    m_controller.OnCommitRequested();
}

void WebSession::GroupNumberEdited(FormField field)
{
    // Kept so an extra-relatives dialog opened by this edit knows which number field to rerun on
    // closing.
    m_numberField = field;
    m_controller.OnGroupNumberEdited(field);
}

void WebSession::BilateralClicked(FormRelative relative)
{
    // Kept for AskAge, which names the relative in the age dialog it opens.
    m_clickedRelative = relative;
    m_controller.OnBilateralClicked(relative);
}

void WebSession::OvarianClicked(FormRelative relative)
{
    m_clickedRelative = relative;
    m_controller.OnOvarianClicked(relative);
}

void WebSession::EditExtraRelatives(const std::string& title, RelativeGroup& group)
{
    // On the replay run, the group takes the dialog's copy. On the first run, the dialog opens and
    // the group is left as it was until the replay.
    if (Replaying(WebDialogKind::ExtraRelatives)) {
        group = m_dialog->Group();
        return;
    }
    auto dialog = std::make_unique<WebDialog>(m_page, WebDialogKind::ExtraRelatives);
    dialog->OpenExtraRelatives(title, m_numberField, group);
    OpenDialog(std::move(dialog));
}

void WebSession::EditNieces(const NieceDialogSisters& sisters, NieceData& nieces)
{
    // Same two-run pattern: the copy goes back only when this kind of dialog is being replayed.
    if (Replaying(WebDialogKind::Nieces)) {
        nieces = m_dialog->Nieces();
        return;
    }
    auto dialog = std::make_unique<WebDialog>(m_page, WebDialogKind::Nieces);
    dialog->OpenNieces(sisters, nieces);
    OpenDialog(std::move(dialog));
}

void WebSession::EditRecordIn(WebDialogKind kind, PatientRecord& record)
{
    // Shared by cousins, half-sisters and genetic tests; kind selects which controller the dialog
    // builds.
    if (Replaying(kind)) {
        record = m_dialog->Record();
        return;
    }
    auto dialog = std::make_unique<WebDialog>(m_page, kind);
    dialog->OpenRecord(record);
    OpenDialog(std::move(dialog));
}

void WebSession::EditCousins(PatientRecord& record)
{
    EditRecordIn(WebDialogKind::Cousins, record);
}

void WebSession::EditHalfSisters(PatientRecord& record)
{
    EditRecordIn(WebDialogKind::HalfSisters, record);
}

void WebSession::EditGeneticTests(PatientRecord& record)
{
    EditRecordIn(WebDialogKind::GeneticTests, record);
}

void WebSession::ShowFamilyView(const PatientRecord& record)
{
    // Fixed at 720 × 540 pixels and drawn at 96 dpi for the page's view.
    constexpr int kWidth = 720, kHeight = 540;
    SvgSurface svg(kWidth, kHeight);
    FamilyTreeGeometry g = FamilyViewTreeGeometry(record, kWidth, kHeight);
    g.screenDpi = 96;
    DrawFamilyTree(svg, record, g, {0, 0, kWidth, kHeight});
    m_page.call<void>("showFamilyView", svg.Document("Family tree of " + record.id));
}

int WebSession::AskAge(int storedAge, bool secondBreast)
{
    // On replay, the age the dialog's controller holds is returned, or kUnknownInt if it has none.
    if (Replaying(WebDialogKind::Age))
        return m_dialog->Age();
    auto dialog = std::make_unique<WebDialog>(m_page, WebDialogKind::Age);
    dialog->OpenAge(storedAge, m_clickedRelative, secondBreast);
    OpenDialog(std::move(dialog));
    // Until the dialog closes, the form keeps the stored age.
    return storedAge;
}

int WebSession::AskOvarianAge(int storedAge)
{
    return AskAge(storedAge, false);
}

int WebSession::AskSecondBreastAge(int storedAge)
{
    return AskAge(storedAge, true);
}

std::optional<std::string> WebSession::AskPatientIdToFind()
{
    const val answer = m_page.call<val>("askText", std::string("Find patient: ID"), std::string());
    // A null or undefined answer means the user cancelled; an empty string is still returned as an
    // id.
    if (answer.isNull() || answer.isUndefined())
        return std::nullopt;
    return answer.as<std::string>();
}

std::string WebSession::Name() const
{
    // A name the page saved under takes precedence, then the document's title; an unsaved list
    // with no path is "Untitled.txt".
    if (!m_savedName.empty())
        return m_savedName;
    return m_document.Path().empty() ? "Untitled.txt" : m_document.Title();
}

bool WebSession::Open(const std::string& name, const std::string& text)
{
    m_reportSvg.clear();
    // The old report is dropped first, so a failed open still leaves no report.
    if (!m_document.OpenText(text, name))
        return false;
    m_savedName.clear();
    m_controller.ShowFirstPatient();
    return true;
}

void WebSession::New()
{
    m_reportSvg.clear();
    m_document.New();
    m_savedName.clear();
    m_controller.ShowFirstPatient();
}

val WebSession::CloseQuestion()
{
    val out = val::object();
    // Three outcomes: the commit is refused (go false, no question); no changes (go true); or
    // changes (go false, with the save question for the page to ask).
    const bool committed = m_controller.CommitForCommand();
    out.set("go", committed && !m_document.IsModified());
    out.set("question",
            committed && m_document.IsModified() ? QuestionValue(m_document.SaveChangesQuestion()) : val::null());
    return out;
}

val WebSession::Save()
{
    // null tells the page that the form refused to commit, so there is nothing to write.
    if (!m_controller.CommitForCommand())
        return val::null();
    return Bytes(m_document.Text());
}

void WebSession::Saved(const std::string& name)
{
    m_document.History().MarkSaved();
    m_document.SetModified(false);
    // A name equal to the document's title is not kept, so Name() falls back to the title.
    m_savedName = name == m_document.Title() ? std::string() : name;
}

bool WebSession::UndoOrRedo(bool undo)
{
    // Refused while a dialog is open, because its form action has yet to run again.
    if (m_dialog || !m_controller.CommitForCommand())
        return false;
    if (!(undo ? m_document.Undo() : m_document.Redo()))
        return false;
    m_reportSvg.clear();
    // The list may have changed under the form, so the current record is shown afresh.
    m_controller.ShowCurrentRecord();
    return true;
}

bool WebSession::Undo()
{
    return UndoOrRedo(true);
}

bool WebSession::Redo()
{
    return UndoOrRedo(false);
}

val WebSession::HistoryState()
{
    const EditHistory& history = m_document.History();
    val state = val::object();
    state.set("canUndo", history.CanUndo());
    state.set("canRedo", history.CanRedo());
    state.set("undoText", history.UndoText());
    state.set("redoText", history.RedoText());
    return state;
}

bool WebSession::Import(const std::string& name, const std::string& text)
{
    // A refused commit stops the import before the text is read.
    if (!m_controller.CommitForCommand() || !m_document.ImportText(text, name))
        return false;
    m_controller.ShowCurrentRecord();
    return true;
}

val WebSession::Export(const std::string& format)
{
    const std::optional<PedigreeFormat> parsed = ParsePedigreeFormat(format);
    if (!parsed || !m_controller.CommitForCommand())
        return val::null();
    const PatientFile& patients = m_document.Patients();
    std::string id = patients.Current().id;
    std::replace_if(
        id.begin(), id.end(), [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '_'; }, '_');
    const std::string name = Stem(Name()) + "-" + (id.empty() ? std::to_string(patients.CurrentIndex() + 1) : id)
                             + (*parsed == PedigreeFormat::Ped ? ".ped" : ".txt");
    const std::optional<std::string> text = m_document.ExportPedigreeText(*parsed, name);
    if (!text)
        return val::null();
    val out = val::object();
    out.set("name", name);
    out.set("bytes", Bytes(*text));
    return out;
}

val WebSession::Calculate()
{
    m_reportSvg.clear();
    val out = val::object();
    // ok stays false unless the evaluation succeeds; the report SVG has already been cleared.
    out.set("ok", false);
    if (!m_controller.CommitForCommand())
        return out;
    // A copy: evaluating normalises a perimenopausal woman's age at menopause, which is not the
    // user's edit.
    const PatientFile& patients = m_document.Patients();
    PatientRecord record = patients.Current();
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(record, m_model.incidence, m_model.params, m_model.pen, results);
    if (status != PosteriorStatus::Ok) {
        const std::string message = "Her risks cannot be calculated: " + EvaluationProblemText(status, record) + ".";
        m_prompts.ShowMessage(message);
        out.set("message", message);
        return out;
    }
    // Recorded against the stored record, not the normalised copy, so the list's risk column can
    // show it.
    m_risks.Remember(patients.Current(), results.risk10Value);
    out.set("ok", true);
    out.set("texts", TextsObject(results));
    out.set("note", ModelDataNote(results.startAge));
    SvgSurface chart(440, 300);
    DrawRiskChart(chart, RisksDialogChartGeometry(440, 300), ChartDataFrom(results));
    out.set("chart", chart.Document("Risk chart: her risk and the population's by age"));

    // The report as the window copies it: one page grown to hold the whole tree.
    const ReportPatient patient{patients.Current(),
                                SummaryFormPart(m_controller.Values()),
                                patients.CurrentIndex() + 1,
                                patients.Count(),
                                Name(),
                                m_document.Path()};
    const ReportInputs inputs = MakeReportInputs(results, patient);
    const ReportPageGeometry geometry = ClipboardReportPageGeometry(false);
    SvgSurface measure(geometry.width, geometry.height);
    // The tree is allowed to grow its sheet, so the first sheet holds the whole report.
    const std::vector<ReportSheet> sheets = PlanReportSheets(measure, geometry, inputs, TreeOverflow::GrowSheet);
    SvgSurface page(sheets.front().width, sheets.front().height);
    DrawReportSheet(page, geometry, inputs, sheets.front());
    m_reportSvg = page.Document("Risk report of " + patients.Current().id);
    return out;
}

std::string WebSession::TreeSvg(int width, int height)
{
    const PatientRecord& record = m_document.Patients().Current();
    SvgSurface svg(width, height);
    FamilyTreeGeometry g = FormTreeGeometry(record, width, height, ScreenClass::kStandard);
    // Drawn at 96 dpi, as the family view is, at the size the page asks for.
    g.screenDpi = 96;
    DrawFamilyTree(svg, record, g, {0, 0, width, height});
    return svg.Document("Family tree");
}

bool WebSession::FindContaining(const std::string& text)
{
    // An empty search finds nothing and leaves the current patient as it is.
    if (text.empty())
        return false;
    PatientFile& patients = m_document.Patients();
    const std::string wanted = Lowered(text);
    const int count = patients.Count();
    for (int step = 0; step < count; ++step) {
        // The search starts at the current patient and wraps around. With 5 patients and current
        // index 3 it looks at 3, 4, 0, 1, 2; an empty list makes no step.
        const int index = (patients.CurrentIndex() + step) % count;
        if (Lowered(ShownId(patients.Id(index))).find(wanted) != std::string::npos) {
            if (!m_controller.CommitForCommand())
                return false;
            // GoToPatient takes a 1-based number, so index + 1.
            GoToPatient(patients, index + 1);
            m_controller.ShowCurrentRecord();
            return true;
        }
    }
    return false;
}

val WebSession::RecoveryCopy() const
{
    // An unmodified list needs no copy; null tells the page to keep none.
    if (!m_document.IsModified())
        return val::null();
    // The name the page shows, so that the question names the file as the title did; an untitled
    // list is named as the window names it.
    const bool untitled = m_document.Path().empty() && m_savedName.empty();
    return Bytes(RecoveryCopyText(untitled ? std::string() : Name(), m_document.Patients(),
                                  static_cast<long long>(std::time(nullptr)), "this browser", 0));
}

val WebSession::RecoveryOffer(const std::string& copy) const
{
    std::size_t listStart = 0;
    const std::optional<RecoveryInfo> info = ReadRecoveryHeader(copy, listStart);
    // null when the text is not a recovery copy, so the page offers nothing.
    if (!info)
        return val::null();
    val offer = val::object();
    offer.set("title", std::string(kRecoveryTitle));
    offer.set("question", RecoveryQuestion(*info));
    val choices = val::array();
    for (const std::string_view choice : kRecoveryChoices)
        choices.call<void>("push", std::string(choice));
    offer.set("choices", choices);
    offer.set("patients", info->patients);
    return offer;
}

bool WebSession::Recover(const std::string& copy)
{
    std::size_t listStart = 0;
    const std::optional<RecoveryInfo> info = ReadRecoveryHeader(copy, listStart);
    if (!info) {
        m_prompts.ShowMessage("The recovery copy cannot be read: it is not a Corvane recovery copy.");
        return false;
    }
    m_reportSvg.clear();
    // Only the text after the header is read as the list, under the file name the header recorded.
    if (!m_document.OpenText(std::string_view(copy).substr(listStart), info->patientFile))
        return false;
    m_savedName.clear();
    // The list as it stands is in no file: it stays modified until it is saved, whatever is undone.
    m_document.History().ForgetSavedState();
    m_document.SetModified(true);
    m_controller.ShowFirstPatient();
    return true;
}

val WebSession::ListMatches(const std::string& search) const
{
    const std::vector<int> matches = MatchingPatients(m_document.Patients(), search);
    // The matching indexes are copied into a fresh typed array.
    return val(emscripten::typed_memory_view(matches.size(), matches.data())).call<val>("slice");
}

val WebSession::ListRow(int index) const
{
    const PatientFile& patients = m_document.Patients();
    val out = val::object();
    // An index outside the list gives an empty object rather than a row.
    if (index < 0 || index >= patients.Count())
        return out;
    const PatientListRow row = ::ListRow(patients, m_risks, index);
    out.set("number", std::to_string(row.number));
    out.set("id", ShownId(row.id));
    out.set("age", std::to_string(row.age));
    out.set("risk", row.risk10 ? ListRiskText(*row.risk10) : std::string());
    return out;
}
