// SPDX-License-Identifier: Apache-2.0
#include "AccessibleNames.h"

#include "DialogTestSupport.h"
#include "form/ui/CAgeEntryDlg.h"
#include "form/ui/CCousinDlg.h"
#include "form/ui/CExtraRelativesDlg.h"
#include "form/ui/CFindPatientDlg.h"
#include "form/ui/CGeneticTestDlg.h"
#include "form/ui/CHalfSistersDlg.h"
#include "form/ui/CNieceDlg.h"
#include "form/ui/Prompts.h"

#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Data the dialog factories below are built on; as fixture members they live for the whole test,
// longer than any dialog made from them.
class AccessibleNamesTest : public DialogTest {
protected:
    PatientRecord m_record;
    RelativeGroup m_group;
    NieceData m_nieces;
};

// Every widget that Tab reaches in every dialog has a name of its own, the one the core's
// description gives its field.
TEST_F(AccessibleNamesTest, EveryFocusableWidgetOfEveryDialogHasItsOwnName)
{
    // The counts are set before any dialog is made, and the names looked for below refer to
    // relatives within these counts, such as aunt 2 when there are two maternal aunts.
    m_record.sisters.count = 3;
    m_record.paternalAunts.count = 2;
    m_record.maternalAunts.count = 2;
    m_record.daughters.count = 2;
    NieceDialogSisters sisters;
    sisters.sistersCount = 3;
    struct Row {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* someName; // a name the walk must find
    };
    // Each row builds a fresh dialog through its factory, so nothing carries over from one row to
    // the next; the niece dialog is loaded before it is returned, and the cousin dialog appears
    // twice with two different expected names.
    const Row rows[] = {
        {"Niece data",
         [&] {
             auto d = std::make_unique<CNieceDlg>(Messages());
             d->Load(sisters, m_nieces);
             return std::unique_ptr<QDialog>(std::move(d));
         },
         "Nieces, brother, daughter 2, age"},
        {"Cousin data", [&] { return std::make_unique<CCousinDlg>(m_record, Messages()); },
         "Maternal aunts, aunt 2, daughter 1, age"},
        {"Cousin data, uncle", [&] { return std::make_unique<CCousinDlg>(m_record, Messages()); },
         "Paternal uncle, number of daughters"},
        {"Half-sisters data", [&] { return std::make_unique<CHalfSistersDlg>(m_record, Messages()); },
         "Maternal half-sisters, half-sister 2, breast cancer"},
        {"Genetic testing results", [&] { return std::make_unique<CGeneticTestDlg>(m_record); },
         "Maternal aunt 2, BRCA1"},
        {"Extra relatives, sisters",
         [&] { return std::make_unique<CExtraRelativesDlg>(QStringLiteral("Sisters:"), m_group, Messages()); },
         "Sisters, sister 7, breast cancer"},
        {"Extra relatives, paternal aunts",
         [&] { return std::make_unique<CExtraRelativesDlg>(QStringLiteral("Paternal\naunts:"), m_group, Messages()); },
         "Paternal aunts, aunt 4, age"},
        {"Age at ovarian cancer", [&] { return std::make_unique<COvarianAgeDlg>(40, Messages()); },
         "Age at ovarian cancer"},
        {"Age at which second breast affected", [&] { return std::make_unique<CSecondBreastAgeDlg>(40, Messages()); },
         "Age at which second breast affected"},
        {"Find Patient", [] { return std::make_unique<CFindPatientDlg>(); }, "OK"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dialog);
        const std::unique_ptr<QDialog> dialog = row.make();
        Show(*dialog);
        // The walk must report no faults, visit more than one widget and find the row's chosen
        // name; on failure every name it did find is printed.
        const AccessibleNameWalk walk = WalkAccessibleNames(*dialog);
        EXPECT_EQ(walk.faults.join("; ").toStdString(), "");
        EXPECT_GT(walk.walked, 1);
        EXPECT_TRUE(walk.names.contains(QString::fromLatin1(row.someName)))
            << walk.names.keys().join(" | ").toStdString();
    }
}

// The questions with buttons of their own (recovering unsaved changes, a file in use or changed
// on disk) name each button by its text.
TEST_F(AccessibleNamesTest, TheChoiceQuestionsNameEveryButton)
{
    // Each list holds the button texts of one choice question.
    const std::vector<std::string> questions[] = {
        {"Recover", "Discard", "Keep for Later"},
        {"Open Read-Only", "Open Anyway", "Cancel"},
        {"Save As...", "Overwrite", "Cancel"},
    };
    QtPrompts prompts;
    for (const std::vector<std::string>& choices : questions) {
        SCOPED_TRACE(choices.front());
        AccessibleNameWalk walk;
        // AskChoice does not return until its box closes, so the check is queued on a zero-delay
        // timer that fires inside the box's event loop: it walks the active modal widget and then
        // rejects it to end the question.
        QTimer::singleShot(0, [&walk] {
            QWidget* box = QApplication::activeModalWidget();
            // An assertion inside the lambda only leaves the lambda; if no box is open, the walk
            // stays empty and the name checks after AskChoice fail.
            ASSERT_NE(box, nullptr);
            walk = WalkAccessibleNames(*box);
            qobject_cast<QMessageBox*>(box)->reject();
        });
        prompts.AskChoice("Question", "Which one?", choices);
        EXPECT_EQ(walk.faults.join("; ").toStdString(), "");
        for (const std::string& choice : choices)
            EXPECT_TRUE(walk.names.contains(QString::fromStdString(choice))) << choice;
    }
}

} // namespace
