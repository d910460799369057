// SPDX-License-Identifier: Apache-2.0
#include "WebDialogs.h"

#include <string_view>
#include <utility>
#include <vector>

using emscripten::val;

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

// One field of a dialog as the page lays it out: under its section's heading, in a row named
// after the relative, with its own label. The page reads "section, row, label" to a screen reader.
struct DialogField {
    const char* kind; // "entry", "check", "choice"
    std::string section;
    std::string row;
    std::string label;
    bool readOnly = false;
};

// The fields in the order the page shows them (and Tab moves through them), each with the
// controller's number.
class DialogLayout {
public:
    void Set(int id, DialogField field) { m_fields.emplace_back(id, std::move(field)); }
    val Fields(const std::vector<std::string>& choices = {}) const
    {
        val fields = val::array();
        for (const auto& [id, f] : m_fields) {
            val field = val::object();
            field.set("id", id);
            field.set("kind", std::string(f.kind ? f.kind : "entry"));
            field.set("section", f.section);
            field.set("row", f.row);
            field.set("label", f.label);
            field.set("readOnly", f.readOnly);
            val list = val::array();
            if (f.kind && std::string_view(f.kind) == "choice")
                for (const std::string& c : choices)
                    list.call<void>("push", c);
            field.set("choices", list);
            fields.call<void>("push", field);
        }
        return fields;
    }

private:
    std::vector<std::pair<int, DialogField>> m_fields;
};

// "Paternal\naunts:" -> "Paternal aunts"
std::string Plain(std::string_view text)
{
    std::string out;
    for (const char c : text)
        out += c == '\n' ? ' ' : c;
    while (!out.empty() && (out.back() == ':' || out.back() == ' '))
        out.pop_back();
    return out;
}

// "Paternal aunts" -> "Aunt"
std::string Member(const std::string& group)
{
    std::string word = group.substr(group.rfind(' ') == std::string::npos ? 0 : group.rfind(' ') + 1);
    if (!word.empty() && word.back() == 's')
        word.pop_back();
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

std::string Numbered(const std::string& who, int k)
{
    return who + " " + std::to_string(k + 1);
}

} // namespace

void WebDialog::OpenExtraRelatives(const std::string& title, FormField numberField, const RelativeGroup& group)
{
    m_title = title;
    m_numberField = numberField;
    m_group = group;
    m_extra = std::make_unique<ExtraRelativesController>(m_group, m_screen);
}

void WebDialog::OpenNieces(const NieceDialogSisters& sisters, const NieceData& nieces)
{
    m_sisters = sisters;
    m_nieces = nieces;
    m_niece = std::make_unique<NieceController>(m_screen);
}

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

void WebDialog::OpenAge(const std::string& title, int storedAge, FormRelative relative, bool secondBreast)
{
    m_title = title;
    m_ageRelative = relative;
    m_secondBreast = secondBreast;
    m_age = std::make_unique<AgeEntryController>(storedAge, m_screen);
}

val WebDialog::Description() const
{
    val out = val::object();
    std::vector<std::string> choices;
    switch (m_kind) {
    case WebDialogKind::ExtraRelatives: {
        out.set("title", std::string("Extra relatives"));
        const std::string section = Plain(m_title);
        const std::string member = Member(section);
        DialogLayout layout;
        layout.Set(ExtraRelativesController::kCountField, {"entry", section, "", "Number"});
        for (int k = 0; k < ExtraRelativesController::kShownMembers; ++k) {
            layout.Set(ExtraRelativesController::BreastField(k),
                       {"check", section, Numbered(member, k), "Breast cancer"});
            layout.Set(ExtraRelativesController::AgeField(k), {"entry", section, Numbered(member, k), "Age"});
        }
        out.set("fields", layout.Fields());
        break;
    }
    case WebDialogKind::Nieces: {
        out.set("title", std::string("Niece data"));
        using C = NieceController;
        DialogLayout layout;
        const char* const columns[C::kColumns] = {"Sister 1", "Sister 2", "Sister 3", "Brother"};
        layout.Set(C::kSistersCountField, {"entry", "Sisters", "", "Number of sisters", true});
        for (int s = 0; s < 3; ++s) {
            layout.Set(C::SisterBreastField(s), {"check", "Sisters", columns[s], "Breast cancer", true});
            layout.Set(C::SisterAgeField(s), {"entry", "Sisters", columns[s], "Age", true});
        }
        for (int c = 0; c < C::kColumns; ++c) {
            const std::string row = std::string(columns[c]) + "'s daughters";
            layout.Set(C::CountField(c), {"entry", "Nieces", row, "Number of daughters with breast cancer"});
            for (int k = 0; k < 2; ++k)
                layout.Set(C::AgeField(c, k), {"entry", "Nieces", row, "Age affected, niece " + std::to_string(k + 1)});
        }
        out.set("fields", layout.Fields());
        break;
    }
    case WebDialogKind::Cousins: {
        out.set("title", std::string("Cousin data"));
        using C = CousinController;
        DialogLayout layout;
        const char* const sections[C::kSides] = {"Paternal cousins", "Maternal cousins"};
        const char* const aunts[C::kSides] = {"No. of paternal aunts", "No. of maternal aunts"};
        const char* const families[C::kFamilies] = {"Aunt 1", "Aunt 2", "Uncle"};
        for (int s = 0; s < C::kSides; ++s) {
            layout.Set(C::AuntsCountField(s), {"entry", sections[s], "", aunts[s], true});
            for (int a = 0; a < 2; ++a) {
                const std::string row = Numbered("Aunt", a);
                layout.Set(C::AuntBreastField(s, a), {"check", sections[s], row, "Breast cancer", true});
                layout.Set(C::AuntAgeField(s, a), {"entry", sections[s], row, "Age", true});
            }
            for (int f = 0; f < C::kFamilies; ++f) {
                const std::string row = std::string(families[f]) + "'s daughters";
                layout.Set(C::CountField(s, f), {"entry", sections[s], row, "No. of daughters"});
                for (int k = 0; k < 2; ++k) {
                    const std::string cousin = Numbered("Cousin", k);
                    layout.Set(C::CousinBreastField(s, f, k), {"check", sections[s], row, cousin + ", breast cancer"});
                    layout.Set(C::CousinAgeField(s, f, k), {"entry", sections[s], row, cousin + ", age"});
                }
            }
        }
        out.set("fields", layout.Fields());
        break;
    }
    case WebDialogKind::HalfSisters: {
        out.set("title", std::string("Half-sisters data"));
        using C = HalfSistersController;
        DialogLayout layout;
        const char* const sections[C::kSides] = {"Father's side", "Mother's side"};
        const char* const counts[C::kSides] = {"No. of paternal half-sisters", "No. of maternal half-sisters"};
        for (int s = 0; s < C::kSides; ++s) {
            layout.Set(C::CountField(s), {"entry", sections[s], "", counts[s]});
            for (int k = 0; k < 2; ++k) {
                layout.Set(C::BreastField(s, k), {"check", sections[s], Numbered("Half-sister", k), "Breast cancer"});
                layout.Set(C::AgeField(s, k), {"entry", sections[s], Numbered("Half-sister", k), "Age"});
            }
        }
        out.set("fields", layout.Fields());
        break;
    }
    case WebDialogKind::GeneticTests: {
        out.set("title", std::string("Genetic testing results"));
        using C = GeneticTestController;
        DialogLayout layout;
        const char* const people[C::kPeople] = {
            "Individual",      "Mother",          "Father",          "Paternal gran",  "Maternal gran",
            "Sister 1",        "Sister 2",        "Sister 3",        "Daughter 1",     "Daughter 2",
            "Paternal aunt 1", "Paternal aunt 2", "Maternal aunt 1", "Maternal aunt 2"};
        for (int p = 0; p < C::kPeople; ++p)
            layout.Set(p, {"choice", "Genetic testing results", "", people[p]});
        out.set("fields", layout.Fields({"No test", "Negative", "BRCA1", "BRCA2"}));
        break;
    }
    case WebDialogKind::Age: {
        out.set("title", m_title);
        DialogLayout layout;
        layout.Set(AgeEntryController::kAgeField, {"entry", m_title, "", "Age"});
        out.set("fields", layout.Fields());
        break;
    }
    }
    return out;
}

void WebDialog::Start()
{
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
    return !m_genetic || m_genetic->Accept();
}

void WebDialog::Finish()
{
    if (m_niece)
        m_niece->Finish();
}
