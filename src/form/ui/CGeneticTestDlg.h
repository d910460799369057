#pragma once

#include "form/ScreenClass.h"
#include "patients/PatientRecord.h"

#include <QDialog>
#include <QFont>

#include <array>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// "Genetic testing results": one group of four buttons "No test:", "Negative:", "BRCA1:",
// "BRCA2:" (GeneticTestResult 0 to 3) for the woman, her mother, father, both grandmothers,
// sisters 1-3, daughters 1-2 and aunts 1-2 on each side, exchanged directly with the record:
// building fills them, OK stores every group back (disabled ones included), any other way of
// closing stores nothing. A stored value outside 0..3 checks no button and is kept as it is.
//
// Enabling from the record's counts: sister k (1-based) for k <= sisters.count; daughter k and
// aunt k likewise with that group's count; the woman, mother, father and grandmothers always.
//
// Screen class 0 keeps the dialog's own font; class 2 uses "Arial" 6 pt, class 1 "MS Serif"
// 7 pt, classes 3 and 4 "Small Fonts" 5 pt (substituted by the toolkit where missing).
class CGeneticTestDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPeople = 14;

    // record must outlive the dialog.
    explicit CGeneticTestDlg(PatientRecord& record, QWidget* parent = nullptr, int screenClass = ScreenClass);

    // The font that replaces the dialog's own for a screen class, or nothing for class 0.
    static std::optional<QFont> ReplacementFont(int screenClass);

    // Person i in the order listed above ("Individual:" first, "Maternal aunt 2" last).
    QButtonGroup* Group(int person) const { return m_groups[static_cast<std::size_t>(person)]; }
    bool PersonEnabled(int person) const;
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    int& Result(int person);

    PatientRecord& m_record;
    std::array<QButtonGroup*, kPeople> m_groups{};
    std::array<QLabel*, kPeople> m_labels{};
    std::array<std::array<QRadioButton*, 4>, kPeople> m_buttons{};
    QPushButton* m_ok = nullptr;
};
