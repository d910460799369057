// SPDX-License-Identifier: Apache-2.0
// The family picture shows exactly the record, and an edit on the form or in a relatives dialog
// changes the record only where the user edited: over generated records and random sequences of
// edits, and on the cases met in use.
#include "../reports/RecordingSurface.h"
#include "FakeDialogScreen.h"
#include "RecordShapes.h"
#include "ScreenValues.h"
#include "ScriptedUserPrompts.h"
#include "form/ExtraRelativesController.h"
#include "form/FormController.h"
#include "form/NieceController.h"
#include "patients/PatientFileFormat.h"
#include "reports/FamilyTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

std::string FileText(const PatientRecord& r)
{
    std::string text;
    AppendPatientRecord(text, r);
    return text;
}

// The dialogs run by their real controllers on plain fields. What the user types in "Extra
// relatives" and "Niece data" is scripted for the next opening; then OK, and OK again on a note.
class ScriptedDialogs : public FormDialogs, public ScriptedUserPrompts {
public:
    std::function<void(FakeDialogScreen&)> typeInExtra;
    std::function<void(FakeDialogScreen&)> typeInNieces;

    void EditExtraRelatives(const std::string&, RelativeGroup& group) override
    {
        FakeDialogScreen screen(ExtraRelativesController::kFieldCount);
        ExtraRelativesController dialog(group, screen);
        dialog.Start();
        if (typeInExtra) {
            typeInExtra(screen);
            dialog.OnCountEdited();
        }
        if (!dialog.Accept())
            dialog.Accept();
        Keep(screen);
    }
    void EditNieces(const NieceDialogSisters& sisters, NieceData& nieces) override
    {
        FakeDialogScreen screen(NieceController::kFieldCount);
        NieceController dialog(screen);
        dialog.Load(sisters, nieces);
        if (typeInNieces) {
            typeInNieces(screen);
            for (int c = 0; c < NieceController::kColumns; ++c)
                dialog.OnCountEdited(c);
        }
        // A note on affected nieces beyond the two shown is confirmed with a second OK.
        if (!dialog.Accept()) {
            screen.messages.clear();
            dialog.Accept();
        }
        dialog.Finish();
        Keep(screen);
    }
    void EditCousins(PatientRecord&) override {}
    void EditHalfSisters(PatientRecord&) override {}
    void EditGeneticTests(PatientRecord&) override {}
    int AskOvarianAge(int storedAge) override { return storedAge; }
    int AskSecondBreastAge(int storedAge) override { return storedAge; }
    std::optional<std::string> AskPatientIdToFind() override { return std::nullopt; }
    void ShowFamilyView(const PatientRecord&) override {}

private:
    void Keep(const FakeDialogScreen& screen)
    {
        messages.insert(messages.end(), screen.messages.begin(), screen.messages.end());
    }
};

// One patient shown in a form with its dialogs.
struct Session {
    PatientFile file;
    ScreenValues screen;
    ScriptedDialogs dialogs;
    FormController form{file, screen, dialogs, dialogs};

    explicit Session(const PatientRecord& record)
    {
        file.Replace({record});
        form.ShowFirstPatient();
    }
    const PatientRecord& Record() { return file.Current(); }
    void TypeNumber(FormField numberField, int count)
    {
        screen.entries.Text(numberField) = std::to_string(count);
        form.OnGroupNumberEdited(numberField);
    }
};

// What the picture shows of the record: symbols filled black (breast cancer) and squares (men).
struct Symbols {
    int filled = 0;
    int squares = 0;
    bool operator==(const Symbols&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Symbols& s)
{
    return out << s.filled << " filled, " << s.squares << " squares";
}

Symbols Drawn(const PatientRecord& record)
{
    RecordingSurface surface;
    DrawFamilyTree(surface, record, PreviewClipboardTreeGeometry(), TreeRect{0, 0, 600, 1000});
    Symbols s;
    for (const auto& item : surface.Items()) {
        if (item.kind == RecordingSurface::Kind::Rectangle)
            ++s.squares;
        else if (item.kind == RecordingSurface::Kind::Ellipse && item.state.fill.style == FillStyle::Solid
                 && item.state.fill.colour == kBlack)
            ++s.filled;
    }
    return s;
}

int Clamped(int count)
{
    return std::clamp(count, 0, kGroupCapacity);
}

int Affected(const RelativeGroup& group)
{
    int n = 0;
    for (int k = 0; k < Clamped(group.count); ++k)
        n += group.members[static_cast<std::size_t>(k)].affectedBreast != 0 ? 1 : 0;
    return n;
}

// Group i of a set, when the set holds it.
int AffectedIn(const RelativeGroupSet& set, int i)
{
    return i < Clamped(set.count) ? Affected(set.groups[static_cast<std::size_t>(i)]) : 0;
}

// The record's relatives as the picture must show them: every woman with breast cancer filled,
// and the father, both grandfathers, every uncle and every brother (a nieces' family past the
// sisters) a square.
Symbols InRecord(const PatientRecord& r)
{
    Symbols s;
    for (const RelativeRecord* one : {&r.mother, &r.maternalGrandmother, &r.paternalGrandmother})
        s.filled += one->affectedBreast != 0 ? 1 : 0;
    for (const RelativeGroup* group :
         {&r.sisters, &r.maternalAunts, &r.paternalAunts, &r.daughters, &r.maternalHalfSisters, &r.paternalHalfSisters})
        s.filled += Affected(*group);
    for (int i = 0; i < Clamped(r.maternalAunts.count); ++i)
        s.filled += AffectedIn(r.maternalCousins, i);
    for (int i = 0; i < Clamped(r.paternalAunts.count); ++i)
        s.filled += AffectedIn(r.paternalCousins, i);
    for (const RelativeGroupSet* uncles : {&r.maternalUncleDaughters, &r.paternalUncleDaughters})
        for (int i = 0; i < Clamped(uncles->count); ++i)
            s.filled += AffectedIn(*uncles, i);
    for (int i = 0; i < std::max(Clamped(r.sisters.count), Clamped(r.nieces.count)); ++i)
        s.filled += AffectedIn(r.nieces, i);
    s.squares = 3 + Clamped(r.maternalUncleDaughters.count) + Clamped(r.paternalUncleDaughters.count)
                + std::max(Clamped(r.nieces.count) - Clamped(r.sisters.count), 0);
    return s;
}

// A family's nieces without breast cancer, in order.
std::vector<RelativeRecord> Unaffected(const RelativeGroup& family)
{
    std::vector<RelativeRecord> nieces;
    for (int k = 0; k < Clamped(family.count); ++k)
        if (family.members[static_cast<std::size_t>(k)].affectedBreast == 0)
            nieces.push_back(family.members[static_cast<std::size_t>(k)]);
    return nieces;
}

// The family of niece column c (sisters 1 to 3, then the brother), empty when the record has none.
RelativeGroup NieceFamily(const PatientRecord& r, int column)
{
    const int index = column < NieceController::kBrother ? column : Clamped(r.sisters.count);
    const bool held =
        column < NieceController::kBrother ? index < Clamped(r.sisters.count) : Clamped(r.nieces.count) > index;
    if (!held || index >= Clamped(r.nieces.count))
        return {};
    return r.nieces.groups[static_cast<std::size_t>(index)];
}

const FormField kNumbers[] = {kFieldSistersNumber, kFieldMaternalAuntsNumber, kFieldPaternalAuntsNumber,
                              kFieldDaughtersNumber};
const FormRelative kColumns[] = {kFormMother,        kFormSister1,       kFormSister2,       kFormSister3,
                                 kFormMaternalGran,  kFormPaternalGran,  kFormMaternalAunt1, kFormMaternalAunt2,
                                 kFormPaternalAunt1, kFormPaternalAunt2, kFormDaughter1,     kFormDaughter2};

} // namespace

// Patient 1 of the example file has 2 sisters: 7 typed, then 3 in "Extra relatives", leaves the
// record as 3 typed on the form does, with no brother in it or in the picture.
TEST(FamilyPicture, CountLoweredInExtraRelativesIsTheCountTypedOnTheForm)
{
    PatientRecord start;
    start.id = "YoungW-01";
    start.sisters.count = 2;
    start.nieces.count = 2;
    for (const FormField number : kNumbers) {
        SCOPED_TRACE(FieldInfo(number).box);
        Session viaDialog(start);
        viaDialog.dialogs.typeInExtra = [](FakeDialogScreen& s) { s.Type(ExtraRelativesController::kCountField, "3"); };
        viaDialog.TypeNumber(number, 7);

        Session typed(start);
        typed.TypeNumber(number, 3);

        EXPECT_EQ(FileText(viaDialog.Record()), FileText(typed.Record()));
        EXPECT_EQ(viaDialog.screen.entries.Text(number), "3");
        EXPECT_EQ(Drawn(viaDialog.Record()), InRecord(typed.Record()));
        EXPECT_TRUE(viaDialog.dialogs.messages.empty());
    }
    Session session(start);
    session.dialogs.typeInExtra = [](FakeDialogScreen& s) { s.Type(ExtraRelativesController::kCountField, "3"); };
    session.TypeNumber(kFieldSistersNumber, 7);
    EXPECT_EQ(session.Record().nieces.count, 3);
    EXPECT_EQ(Drawn(session.Record()).squares, 3); // the father and the two grandfathers
}

// A brother's daughters move with the sisters' count; a count raised and lowered again, on the
// form or in "Extra relatives", leaves no copy of them with a sister.
TEST(FamilyPicture, CountRaisedAndLoweredLeavesTheBrothersFamilyHis)
{
    PatientRecord start;
    start.id = "Brother-01";
    start.sisters.count = 2;
    start.nieces.count = 3;
    start.nieces.groups[2].count = 1;
    start.nieces.groups[2].members[0].affectedBreast = 1;
    start.nieces.groups[2].members[0].age = 52;

    Session typed(start);
    typed.TypeNumber(kFieldSistersNumber, 3);
    EXPECT_EQ(typed.Record().nieces.count, 4);
    EXPECT_EQ(typed.Record().nieces.groups[2].count, 0);
    EXPECT_EQ(typed.Record().nieces.groups[3], start.nieces.groups[2]);

    Session raisedAndLowered(start);
    raisedAndLowered.TypeNumber(kFieldSistersNumber, 6);
    raisedAndLowered.TypeNumber(kFieldSistersNumber, 3);
    EXPECT_EQ(FileText(raisedAndLowered.Record()), FileText(typed.Record()));

    Session viaDialog(start);
    viaDialog.dialogs.typeInExtra = [](FakeDialogScreen& s) { s.Type(ExtraRelativesController::kCountField, "3"); };
    viaDialog.TypeNumber(kFieldSistersNumber, 6);
    EXPECT_EQ(FileText(viaDialog.Record()), FileText(typed.Record()));
    EXPECT_EQ(Drawn(viaDialog.Record()), InRecord(typed.Record()));
}

// Over generated records, random counts typed on the form and in "Extra relatives", niece counts
// and ages in "Niece data" and clicks on "Breast cancer:" boxes (fixed seeds, so every run makes
// the same edits).
TEST(FamilyPicture, RandomEditsKeepThePictureAndTheRecordTrue)
{
    RecordShapeGenerator generator;
    std::mt19937 random(20260101);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 1; i <= 300; ++i) {
        const PatientRecord generated = generator.Next(i);
        Session session(generated);
        ASSERT_EQ(Drawn(session.Record()), InRecord(session.Record())) << generated.id;
        for (int step = 0; step < 8; ++step) {
            const PatientRecord before = session.Record();
            PatientRecord expected = before; // with the parts the edit may change taken from after
            std::string edit;
            session.dialogs.typeInExtra = nullptr;
            session.dialogs.typeInNieces = nullptr;
            switch (uniform(0, 2)) {
            case 0: { // a count on the form, and maybe another in "Extra relatives"
                const FormField number = kNumbers[uniform(0, 3)];
                const int typed = uniform(0, 7);
                const int inDialog = uniform(-1, 7); // -1: none
                edit = std::string(FieldInfo(number).box) + " " + std::to_string(typed) + " then "
                       + std::to_string(inDialog);
                if (inDialog >= 0)
                    session.dialogs.typeInExtra = [inDialog](FakeDialogScreen& s) {
                        s.Type(ExtraRelativesController::kCountField, std::to_string(inDialog));
                    };
                session.TypeNumber(number, typed);
                // The same counts typed on the form one after the other.
                const int final = std::stoi(session.screen.entries.Text(number));
                Session typedOnForm(before);
                typedOnForm.TypeNumber(number, typed);
                if (final != typed)
                    typedOnForm.TypeNumber(number, final);
                expected = typedOnForm.Record();
                // Seven sisters leave no room for a brother's family the record holds: refused
                // with the reason, the count kept as it was.
                const bool brother = Clamped(before.sisters.count) < kGroupCapacity
                                     && Clamped(before.nieces.count) > Clamped(before.sisters.count);
                if (number == kFieldSistersNumber && brother && (typed == 7 || final == 7)) {
                    ASSERT_FALSE(session.dialogs.messages.empty()) << generated.id << ": " << edit;
                    EXPECT_NE(session.dialogs.messages.front().find("at most 7 niece families"), std::string::npos);
                    EXPECT_LT(session.Record().sisters.count, kGroupCapacity) << generated.id << ": " << edit;
                    session.dialogs.messages.clear();
                    // The user then puts back the count the record holds.
                    session.screen.entries.Text(number) = std::to_string(session.Record().sisters.count);
                }
                break;
            }
            case 1: { // "Niece data": a count and the ages of one column
                const int column = uniform(0, NieceController::kColumns - 1);
                const RelativeGroup familyBefore = NieceFamily(before, column);
                // As many as the family has room for beside its nieces without breast cancer.
                const int room = kGroupCapacity - static_cast<int>(Unaffected(familyBefore).size());
                const int count = std::min(uniform(0, 3), room);
                const int age1 = uniform(15, 60), age2 = uniform(15, 60);
                edit = "nieces column " + std::to_string(column) + " " + std::to_string(count);
                bool typedCount = false;
                session.dialogs.typeInNieces = [&](FakeDialogScreen& s) {
                    if (!s.Enabled(NieceController::CountField(column)))
                        return;
                    typedCount = true;
                    s.Type(NieceController::CountField(column), std::to_string(count));
                    s.Type(NieceController::AgeField(column, 0), std::to_string(age1));
                    s.Type(NieceController::AgeField(column, 1), std::to_string(age2));
                };
                session.form.OnAffectedNieces();
                const RelativeGroup familyAfter = NieceFamily(session.Record(), column);
                EXPECT_EQ(Unaffected(familyAfter), Unaffected(familyBefore)) << generated.id << ": " << edit;
                // With 7 sisters the record has no room for the brother's family: a niece of his
                // is refused with a message saying so, and nothing is stored.
                const bool noRoom =
                    column == NieceController::kBrother && Clamped(before.sisters.count) == kGroupCapacity && count > 0;
                if (typedCount && noRoom) {
                    ASSERT_FALSE(session.dialogs.messages.empty()) << generated.id << ": " << edit;
                    EXPECT_NE(session.dialogs.messages.front().find("at most 7 niece families"), std::string::npos)
                        << session.dialogs.messages.front();
                    session.dialogs.messages.clear();
                } else if (typedCount) {
                    EXPECT_EQ(Affected(familyAfter), count) << generated.id << ": " << edit;
                }
                expected.nieces = session.Record().nieces;
                break;
            }
            default: { // a relative's "Breast cancer:" box
                const FormRelative relative = kColumns[uniform(0, 11)];
                const FormField box = FieldsOf(relative).breast;
                edit = "breast cancer box " + std::to_string(relative);
                session.screen.entries.Choice(box) = session.screen.entries.Choice(box) != 0 ? 0 : 1;
                session.form.OnBreastCancerClicked(relative);
                RelativeRecord& changed = RecordRelative(expected, relative);
                changed.affectedBreast = RecordRelative(session.Record(), relative).affectedBreast;
                changed.bilateral = RecordRelative(session.Record(), relative).bilateral;
                break;
            }
            }
            const PatientRecord& after = session.Record();
            ASSERT_EQ(FileText(after), FileText(expected)) << generated.id << ": " << edit;
            ASSERT_EQ(Drawn(after), InRecord(after)) << generated.id << ": " << edit;
            ASSERT_TRUE(session.dialogs.messages.empty())
                << generated.id << ": " << edit << ": " << session.dialogs.messages.front();
        }
    }
}
