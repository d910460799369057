// SPDX-License-Identifier: Apache-2.0
#include "WebDialogs.h"

#include <vector>

using emscripten::val;

// Each method below passes the controller's field id straight to the page's function of the same
// role. The page reads or changes the open HTML dialog, with no checking on this side.
std::string WebDialogScreen::Text(int field) const
{
    return m_page.call<std::string>("dialogText", field);
}

int WebDialogScreen::Choice(int field) const
{
    return m_page.call<int>("dialogChoice", field);
}

void WebDialogScreen::ShowText(int field, const std::string& text)
{
    m_page.call<void>("dialogShowText", field, text);
}

void WebDialogScreen::ShowChoice(int field, int choice)
{
    m_page.call<void>("dialogShowChoice", field, choice);
}

void WebDialogScreen::SetEnabled(int field, bool enabled)
{
    m_page.call<void>("dialogSetEnabled", field, enabled);
}

void WebDialogScreen::FocusField(int field)
{
    m_page.call<void>("dialogFocus", field);
}

void WebDialogScreen::ShowMessage(const std::string& text)
{
    m_page.call<void>("dialogMessage", text);
}

namespace {

// Copies each string into a new JavaScript array, keeping their order.
val StringArray(const std::vector<std::string>& texts)
{
    val list = val::array();
    for (const std::string& text : texts)
        list.call<void>("push", text);
    return list;
}

} // namespace

// The controller is built over the member copy m_group, not the caller's group. Group() therefore
// hands back what the controller edited.
void WebDialog::OpenExtraRelatives(const std::string& title, FormField numberField, const RelativeGroup& group)
{
    m_title = title;
    m_numberField = numberField;
    m_group = group;
    m_extra = std::make_unique<ExtraRelativesController>(m_group, m_screen);
}

// The controller gets only the screen here; the copied sisters and nieces reach it in Start
// through Load.
void WebDialog::OpenNieces(const NieceDialogSisters& sisters, const NieceData& nieces)
{
    m_sisters = sisters;
    m_nieces = nieces;
    m_niece = std::make_unique<NieceController>(m_screen);
}

// The controller chosen depends on the kind given at construction. For any other kind none is
// built, so Start does nothing and Accept lets the dialog close.
void WebDialog::OpenRecord(const PatientRecord& record)
{
    m_record = record;
    switch (m_kind) {
    case WebDialogKind::Cousins: m_cousin = std::make_unique<CousinController>(m_record, m_screen); break;
    case WebDialogKind::HalfSisters: m_halfSisters = std::make_unique<HalfSistersController>(m_record, m_screen); break;
    case WebDialogKind::GeneticTests: m_genetic = std::make_unique<GeneticTestController>(m_record, m_screen); break;
    default: break;
    }
}

// relative and secondBreast are kept for CloseDialog, which uses them to rerun the click that
// asked for the age.
void WebDialog::OpenAge(int storedAge, FormRelative relative, bool secondBreast)
{
    m_ageRelative = relative;
    m_secondBreast = secondBreast;
    m_age = std::make_unique<AgeEntryController>(storedAge, m_screen);
}

// The switch names every WebDialogKind; the empty description after it is reached only for a value
// outside the enum.
DialogDescription WebDialog::CoreDescription() const
{
    switch (m_kind) {
    case WebDialogKind::ExtraRelatives: return ExtraRelativesController::Description(m_title);
    case WebDialogKind::Nieces: return NieceController::Description();
    case WebDialogKind::Cousins: return CousinController::Description();
    case WebDialogKind::HalfSisters: return HalfSistersController::Description();
    case WebDialogKind::GeneticTests: return GeneticTestController::Description();
    case WebDialogKind::Age:
        return AgeEntryController::Description(m_secondBreast ? AgeEntryController::kSecondBreastAge
                                                              : AgeEntryController::kOvarianAge);
    }
    return {};
}

val WebDialog::Description() const
{
    const DialogDescription description = CoreDescription();
    val out = val::object();
    out.set("title", description.title);
    val fields = val::array();
    for (const DialogFieldInfo& info : description.fields) {
        val field = val::object();
        field.set("id", info.id);
        // Any kind other than check or choice is shown as a text entry.
        field.set("kind", std::string(info.kind == DialogFieldKind::kCheck    ? "check"
                                      : info.kind == DialogFieldKind::kChoice ? "choice"
                                                                              : "entry"));
        // Labels go through PlainLabel before they reach the page, as the header describes: the
        // core's texts made plain.
        field.set("section", PlainLabel(info.section));
        field.set("row", PlainLabel(info.row));
        field.set("label", PlainLabel(info.label));
        std::vector<std::string> choices;
        for (const std::string& choice : info.choices)
            choices.push_back(PlainLabel(choice));
        field.set("choices", StringArray(choices));
        field.set("readOnly", info.readOnly);
        field.set("name", info.accessibleName);
        field.set("choiceNames", StringArray(info.choiceNames));
        // min and max appear only for a ranged field, so the page can tell a count by their
        // presence.
        if (info.ranged) {
            field.set("min", info.rangeMin);
            field.set("max", info.rangeMax);
        }
        fields.call<void>("push", field);
    }
    out.set("fields", fields);
    return out;
}

void WebDialog::Start()
{
    // A dialog owns at most one controller, so only the first non-null branch runs. Nieces load
    // their copies here rather than in the constructor.
    if (m_extra)
        m_extra->Start();
    else if (m_niece)
        m_niece->Load(m_sisters, m_nieces);
    else if (m_cousin)
        m_cousin->Start();
    else if (m_halfSisters)
        m_halfSisters->Start();
    else if (m_genetic)
        m_genetic->Start();
    else if (m_age)
        m_age->Start();
}

void WebDialog::FieldEdited(int field)
{
    // Only count fields react; every other edit is ignored. For cousins, each of kSides ×
    // kFamilies count fields maps back to its side and family by comparing ids.
    if (m_extra && field == ExtraRelativesController::kCountField)
        m_extra->OnCountEdited();
    if (m_niece)
        for (int c = 0; c < NieceController::kColumns; ++c)
            if (field == NieceController::CountField(c))
                m_niece->OnCountEdited(c);
    if (m_cousin)
        for (int s = 0; s < CousinController::kSides; ++s)
            for (int f = 0; f < CousinController::kFamilies; ++f)
                if (field == CousinController::CountField(s, f))
                    m_cousin->OnCountEdited(s, f);
    if (m_halfSisters)
        for (int s = 0; s < HalfSistersController::kSides; ++s)
            if (field == HalfSistersController::CountField(s))
                m_halfSisters->OnCountEdited(s);
}

// Returning false keeps the dialog open, because DialogAccept then does not close it.
bool WebDialog::Accept()
{
    if (m_extra)
        return m_extra->Accept();
    if (m_niece)
        return m_niece->Accept();
    if (m_cousin)
        return m_cousin->Accept();
    if (m_halfSisters)
        return m_halfSisters->Accept();
    if (m_age)
        return m_age->Accept();
    // Reached for genetic tests, or when no controller exists; in the latter case the dialog may
    // always close.
    return !m_genetic || m_genetic->Accept();
}

void WebDialog::Finish()
{
    // Only the nieces controller has a step to take on closing.
    if (m_niece)
        m_niece->Finish();
}
