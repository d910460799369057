// SPDX-License-Identifier: Apache-2.0
#include "form/ui/CCousinDlg.h"

#include "form/ui/DialogKeys.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using C = CousinController;

} // namespace

// Builds one group box per side. Each box holds the aunts' count and each aunt's breast flag and
// age, read-only and disabled. Below them, each family gets a count entry and a breast flag and
// age for two cousins. Every widget is registered in DialogWidgets under a CousinController field
// number, and the controller is started once all of them exist. After Start, each count entry
// forwards its edits to OnCountEdited, and accept() closes only when the controller's Accept
// agrees.
CCousinDlg::CCousinDlg(PatientRecord& record, UserPrompts& prompts, QWidget* parent, ScreenClass screenClass)
    : QDialog(parent), m_screen(&prompts), m_controller(record, m_screen)
{
    const DialogDescription d = C::Description();
    // Picks one string of a field's description through a pointer to member, e.g. text(field,
    // &DialogFieldInfo::label) gives that field's label.
    const auto text = [&d](int field, std::string DialogFieldInfo::*part) {
        return QString::fromStdString(d.Field(field).*part);
    };
    setWindowTitle(QString::fromStdString(d.title));
    auto* root = new QVBoxLayout(this);

    // Each side gets its own grid. Columns are: 0 row names, 1 and 2 the aunt's flag and age, 3 a
    // rule, 4 and 5 the count label and entry, then the cousins.
    for (int s = 0; s < kSides; ++s) {
        auto* box = new QGroupBox(text(C::AuntsCountField(s), &DialogFieldInfo::section), this);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(8);

        auto* auntsLabel = new QLabel(text(C::AuntsCountField(s), &DialogFieldInfo::label), box);
        QLineEdit* auntsEdit = MakeReadOnlyEdit(box);
        m_screen.AddEntry(C::AuntsCountField(s), auntsEdit);
        grid->addWidget(auntsLabel, 0, 0, 1, 2);
        grid->addWidget(auntsEdit, 0, 2, Qt::AlignCenter);

        // Column headers: the aunts' own data (read-only), then per cousin a flag and an age.
        const int firstCousinColumn = 6;
        // Header texts come from family 0's fields and stand for the whole column.
        grid->addWidget(new QLabel(text(C::AuntBreastField(s, 0), &DialogFieldInfo::label), box), 1, 1,
                        Qt::AlignCenter);
        grid->addWidget(new QLabel(text(C::AuntAgeField(s, 0), &DialogFieldInfo::label), box), 1, 2, Qt::AlignCenter);
        for (int k = 0; k < 2; ++k) {
            // Cousin k takes columns 6+2k and 7+2k: 6 and 7 for the first cousin, 8 and 9 for the
            // second.
            grid->addWidget(new QLabel(text(C::CousinBreastField(s, 0, k), &DialogFieldInfo::label), box), 1,
                            firstCousinColumn + 2 * k, Qt::AlignCenter);
            grid->addWidget(new QLabel(text(C::CousinAgeField(s, 0, k), &DialogFieldInfo::label), box), 1,
                            firstCousinColumn + 2 * k + 1, Qt::AlignCenter);
        }
        auto* line = new QFrame(box);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        // The rule runs from the header row through all kFamilies rows. It separates the read-only
        // aunt columns from the editable ones.
        grid->addWidget(line, 1, 3, kFamilies + 1, 1, Qt::AlignHCenter);

        for (int f = 0; f < kFamilies; ++f) {
            // Rows 0 and 1 hold the aunts' count and the headers, so family f sits on row 2+f.
            const int row = 2 + f;
            grid->addWidget(new QLabel(text(C::CountField(s, f), &DialogFieldInfo::row), box), row, 0);
            // Only families ordered before C::kUncle get aunt widgets; the uncle's row leaves
            // columns 1 and 2 empty.
            if (f < C::kUncle) {
                auto* auntBreast = new QCheckBox(box);
                // Disabled so it mirrors the record's flag without being editable.
                auntBreast->setEnabled(false);
                QLineEdit* auntAge = MakeReadOnlyEdit(box);
                m_screen.AddBox(C::AuntBreastField(s, f), auntBreast);
                m_screen.AddEntry(C::AuntAgeField(s, f), auntAge);
                grid->addWidget(auntBreast, row, 1, Qt::AlignCenter);
                grid->addWidget(auntAge, row, 2, Qt::AlignCenter);
            }
            grid->addWidget(new QLabel(text(C::CountField(s, f), &DialogFieldInfo::label), box), row, 4);
            QLineEdit* count = MakeNumberEdit(box);
            m_screen.AddEntry(C::CountField(s, f), count);
            grid->addWidget(count, row, 5);
            for (int k = 0; k < 2; ++k) {
                auto* cousinBreast = new QCheckBox(box);
                QLineEdit* cousinAge = MakeNumberEdit(box);
                m_screen.AddBox(C::CousinBreastField(s, f, k), cousinBreast);
                m_screen.AddEntry(C::CousinAgeField(s, f, k), cousinAge);
                grid->addWidget(cousinBreast, row, firstCousinColumn + 2 * k, Qt::AlignCenter);
                grid->addWidget(cousinAge, row, firstCousinColumn + 2 * k + 1, Qt::AlignCenter);
            }
        }
        root->addWidget(box);
    }

    m_ok = AddOkButtonRow(this, root);
    m_screen.NameFields(d);

    // If Start writes into the count entries, the textChanged signals it raises come before these
    // connections exist, so OnCountEdited sees only later edits.
    m_controller.Start();
    for (int s = 0; s < kSides; ++s)
        for (int f = 0; f < kFamilies; ++f)
            connect(CountEdit(s, f), &QLineEdit::textChanged, this, [this, s, f] { m_controller.OnCountEdited(s, f); });

    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
    CountEdit(0, 0)->setFocus();
}

QLineEdit* CCousinDlg::CountEdit(int side, int family) const
{
    // Returns whatever entry was registered under the field number for this side and family.
    return m_screen.Entry(C::CountField(side, family));
}

QCheckBox* CCousinDlg::CousinBox(int side, int family, int k) const
{
    // qobject_cast yields null if the widget registered under that field is not a QCheckBox.
    return qobject_cast<QCheckBox*>(m_screen.Box(C::CousinBreastField(side, family, k)));
}

QLineEdit* CCousinDlg::CousinAge(int side, int family, int k) const
{
    return m_screen.Entry(C::CousinAgeField(side, family, k));
}

void CCousinDlg::accept()
{
    // On a refused Accept the dialog stays open.
    if (m_controller.Accept())
        QDialog::accept();
}
