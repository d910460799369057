// SPDX-License-Identifier: Apache-2.0
#include "AppTestSupport.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Each record gets only its id and an age of 40. The fixture uses this to start with two patients,
// "A" at index 0 and "B" at index 1, so imports append after them and exports have a patient to
// write.
PatientFile PatientsWithIds(std::initializer_list<const char*> ids)
{
    std::vector<PatientRecord> records;
    for (const char* id : ids) {
        records.emplace_back();
        records.back().id = id;
        records.back().age = 40;
    }
    PatientFile file;
    file.Replace(std::move(records));
    return file;
}

// This is the header row. Each Person row must list its fields in this column order,
// tab-separated, with the nine gene columns and the pathology column last.
const QByteArray kColumns =
    "##"
    "FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\tBC1\tBC2\tOC\tPRO\tPAN\tAshkn"
    "\t"
    "BRCA1\tBRCA2\tPALB2\tATM\tCHEK2\tBARD1\tRAD51D\tRAD51C\tBRIP1\tER:PR:HER2:CK14:CK56\n";
// This fills the nine gene-test columns with "0:0" and the pathology column with five zero fields,
// then ends the row.
const QByteArray kNoTests = "\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0:0:0:0\n";

// The id fills both Name and IndivID, and parents must be "father\tmother" because it fills two
// columns. Twin, Dead, Yob, BC2, OC, PAN and Ashkn are fixed at 0. For example, Person("famX",
// "F", "0", "0\t0", "M", "0", "0", "60") is a male founder with age 0, no breast cancer and PRO
// 60.
QByteArray Person(const char* family, const char* id, const char* target, const char* parents, const char* sex,
                  const char* age, const char* bc1, const char* pro = "0")
{
    return QByteArray(family) + "\t" + id + "\t" + target + "\t" + id + "\t" + parents + "\t" + sex + "\t0\t0\t" + age
           + "\t0\t" + bc1 + "\t0\t0\t" + pro + "\t0\t0" + kNoTests;
}

// Members are built in declaration order. scratch and prompts exist before frame, which is given
// references to both, and view is bound only after frame is built.
class PedigreeMenuTest : public ::testing::Test {
protected:
    ScratchSettings scratch;
    ScriptedPrompts prompts;
    CMainFrame frame{*scratch.settings, prompts, PatientsWithIds({"A", "B"})};
    CCorvaneView& view = *frame.View();
};

} // namespace

TEST_F(PedigreeMenuTest, ImportAddsTheFamiliesAfterShowingWhatWasDropped)
{
    // famX's father had prostate cancer, which the record cannot hold.
    const QString path = scratch.FilePath("two.txt");
    // famX has father F (prostate at 60), mother M (age 70, BC1 52) and target daughter P (45).
    // famY is a lone target Q (38), so the file holds two families.
    ASSERT_TRUE(WriteTextFile(path, "##CanRisk 2.0\n" + kColumns + Person("famX", "F", "0", "0\t0", "M", "0", "0", "60")
                                        + Person("famX", "M", "0", "0\t0", "F", "70", "52")
                                        + Person("famX", "P", "1", "F\tM", "F", "45", "0")
                                        + Person("famY", "Q", "1", "0\t0", "F", "38", "0")));
    prompts.openAnswer = path;

    // Answering Cancel first shows that the question alone changes nothing.
    prompts.okCancelAnswer = false;
    frame.Action(QStringLiteral("actionImportPedigree"))->trigger();
    // Before anything is added, a single OK/Cancel question reports the family count and each
    // dropped person with the reason.
    ASSERT_EQ(prompts.okCancelQuestions.size(), 1);
    EXPECT_TRUE(prompts.okCancelQuestions[0].startsWith(
        "two.txt holds 2 families. Not everything fits the patient record:\n\ndropped: family famX, person F (father): a man's cancers (prostate 60)"))
        << prompts.okCancelQuestions[0].toStdString();
    EXPECT_EQ(view.Patients().Count(), 2);
    EXPECT_FALSE(frame.Document().IsModified());

    // The same file is imported again, this time with OK.
    prompts.okCancelAnswer = true;
    frame.Action(QStringLiteral("actionImportPedigree"))->trigger();
    // One record is added per family, after A and B, so they land at indices 2 and 3.
    ASSERT_EQ(view.Patients().Count(), 4);
    EXPECT_EQ(view.Patients().CurrentIndex(), 2);
    EXPECT_EQ(view.PatientIdEdit()->text(), QStringLiteral("famX"));
    // The record's mother age is 52, which is M's BC1 value, not her Age column of 70.
    EXPECT_EQ(view.Patients().Record(2).mother.age, 52);
    EXPECT_EQ(view.Patients().Record(3).age, 38);
    EXPECT_TRUE(frame.Document().IsModified());

    // A refused file adds nothing and says why.
    const QString refused = scratch.FilePath("refused.txt");
    ASSERT_TRUE(
        WriteTextFile(refused, "##CanRisk 2.0\n" + kColumns + Person("famZ", "P", "1", "0\t0", "M", "45", "0")));
    prompts.openAnswer = refused;
    // Earlier messages are cleared so that the count below covers only this import.
    prompts.messages.clear();
    frame.Action(QStringLiteral("actionImportPedigree"))->trigger();
    EXPECT_EQ(view.Patients().Count(), 4);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(
        prompts.messages[0],
        QStringLiteral(
            "refused.txt cannot be imported:\n\nrefused: family famZ, person P (the woman): the target is a man; the record describes a woman"));
    EXPECT_TRUE(prompts.lastWasWarning);

    // A new file's blank patient gives way to the imported ones.
    prompts.saveAnswers.push_back(SaveChoice::Discard);
    ASSERT_TRUE(frame.newFile());
    prompts.openAnswer = path;
    frame.Action(QStringLiteral("actionImportPedigree"))->trigger();
    // The count is 2, not 3, because the blank patient of the new file is replaced, not kept.
    ASSERT_EQ(view.Patients().Count(), 2);
    EXPECT_EQ(view.Patients().Record(0).id, "famX");
    EXPECT_EQ(view.Patients().CurrentIndex(), 0);
}

TEST_F(PedigreeMenuTest, ExportWritesTheCurrentPatientAsTheChosenType)
{
    view.Patients().SetCurrentIndex(1);
    view.ShowCurrent();
    prompts.saveAnswer = scratch.FilePath("B.ped");
    // Filter index 2 selects PED, while the answer path ends in .ped.
    prompts.typedSaveFilterAnswer = 2; // PED
    frame.Action(QStringLiteral("actionExportPedigree"))->trigger();
    ASSERT_EQ(prompts.typedSaveQuestions.size(), 1);
    // An untitled file's patient is suggested in the documents folder.
    EXPECT_EQ(prompts.typedSaveQuestions[0], QDir(CMainFrame::DocumentsFolder()).filePath(QStringLiteral("B.txt")));
    EXPECT_EQ(prompts.typedSaveFilters, CMainFrame::PedigreeExportFilters());
    QFile file(prompts.saveAnswer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each line starts with the patient id B, and the father's line follows the woman's.
    EXPECT_TRUE(file.readAll().startsWith("B\tSelf\tFather\tMother\t2\t1\nB\tFather\tPatGF\tPatGM\t1\t0\n"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith("B.ped was written as a PED file. Not everything could be written:"))
        << prompts.messages[0].toStdString();
    // Exporting does not modify the patient document.
    EXPECT_FALSE(frame.Document().IsModified());
}

// Exporting onto the patient file is refused before any question on replacing it; another
// existing file is replaced only when the user says so.
TEST_F(PedigreeMenuTest, ExportOntoThePatientFileIsRefusedBeforeAnyQuestion)
{
    const QString patients = scratch.FilePath("clinic.txt");
    // A copy is used so the example file itself is never at risk.
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/examples/families.txt"), patients));
    ASSERT_TRUE(frame.openFile(patients));
    QFile file(patients);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    prompts.messages.clear();
    prompts.saveAnswer = patients;
    frame.Action(QStringLiteral("actionExportPedigree"))->trigger();
    // The refusal comes before any replace question is asked.
    EXPECT_TRUE(prompts.questions.isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith("Refusing to write the pedigree file over the patient file"))
        << prompts.messages[0].toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    const QString other = scratch.FilePath("other.txt");
    ASSERT_TRUE(QFile::copy(patients, other));
    prompts.messages.clear();
    prompts.saveAnswer = other;
    // The single answer refuses the replacement.
    prompts.yesNoAnswers = {false};
    frame.Action(QStringLiteral("actionExportPedigree"))->trigger();
    EXPECT_EQ(prompts.questions, QStringList{"other.txt already exists.\nDo you want to replace it?"});
    EXPECT_TRUE(prompts.messages.isEmpty());
    QFile kept(other);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // other.txt was copied from the patient file, so it must still equal the earlier snapshot.
    EXPECT_EQ(kept.readAll(), before);
}
