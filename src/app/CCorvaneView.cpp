// SPDX-License-Identifier: Apache-2.0
#include "app/CCorvaneView.h"

#include "app/FamilyTreePicture.h"
#include "app/KeyFilters.h"
#include "form/FieldDescriptions.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/DialogKeys.h"
#include "form/ui/Prompts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Font scale, spacing and entry widths of one arrangement.
struct Arrangement {
    // Multiplies the view's point size in the constructor; a value of exactly 1.0 would leave the
    // font untouched, since the constructor tests for it.
    double fontScale;
    // Horizontal spacing of the grids; their vertical spacing is half of it in integer division,
    // so 5 gives 2 and 3 gives 1.
    int spacing;
    // Content margin of the boxes and of the whole form; the measurements box uses half of it
    // above and below.
    int margin;
    int ageWidth;   // "Age:" and other short entries
    int textWidth;  // read-only texts beside the relatives' boxes
    // Divides the HRT use buttons among columns: BuildHrtBox puts count / hrtColumns of them in
    // each column.
    int hrtColumns; // the HRT use buttons in one or two columns
};

// Class 0 keeps the desktop font; class 2 (large fonts at about 1024 pixels) shrinks it back to
// the size class 0 shows; every other class is a small screen and gets a smaller, tighter form.
Arrangement ArrangementFor(ScreenClass screenClass)
{
    // Each screen class gets a fixed set of values; the caller re-asks for the class every time,
    // so all builders of one view see the same arrangement.
    if (screenClass.IsStandard())
        return {0.9, 6, 5, 40, 26, 2};
    if (screenClass == ScreenClass::kWideLargeFonts)
        return {0.75, 5, 5, 38, 26, 2};
    return {0.7, 3, 3, 32, 22, 1};
}

// A box's grid: the arrangement's margins, its spacing across and half of it down.
QGridLayout* NewGrid(QWidget* parent, const Arrangement& a)
{
    // The layout is installed on parent at once, so the caller only adds widgets to it.
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(a.margin, a.margin, a.margin, a.margin);
    grid->setHorizontalSpacing(a.spacing);
    // Rows sit closer than columns: with spacing 6 the rows are 3 pixels apart.
    grid->setVerticalSpacing(a.spacing / 2);
    return grid;
}

// Taken from the field table, so a relatives box shows the same wording as the field's tooltip
// source.
const char* BreastLabel(FormRelative relative)
{
    return FieldInfo(FieldsOf(relative).breast).label;
}

} // namespace

// The order of the steps matters: widgets must exist before the builders place them, labels and
// buttons exist only after BuildForm, and signals are connected last, so no handler runs while the
// form is being put together.
CCorvaneView::CCorvaneView(PatientFile& patients, Prompts& prompts, FormDialogs& dialogs, FormServices& services,
                           QWidget* parent, EditHistory* history)
    : QWidget(parent), m_patients(patients), m_prompts(prompts), m_services(services),
      m_controller(m_patients, *this, dialogs, prompts, history)
{
    SetWindowKeyTranslation(this, KeyTranslation::ReturnToTab);
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    // The font is scaled before any field widget is made, so the entries inherit it when placed
    // and the patient number's width below is measured in the scaled font.
    if (a.fontScale != 1.0) {
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * a.fontScale);
        setFont(f);
    }

    // Fills W(field) for every field; BuildForm only places those widgets and creates none for
    // fields.
    CreateFieldWidgets();
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setAccessibleName(QStringLiteral("Patient form"));
    // The form follows the area's size and scrolls only when the area is smaller than the form's
    // minimum.
    scrollArea->setWidgetResizable(true);
    // Kept so that LimitFormWidth can cap its width later.
    m_form = BuildForm();
    scrollArea->setWidget(m_form);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);
    // Must follow BuildForm, because the labels it also covers are created there by OwnLabel.
    KeepPlacesOfHiddenFields();
    // Needs m_buttons, which MakeButton fills while the form is built.
    SetTabOrder();
    // Also installs the click filter on every widget that the builders put in m_background.
    ConnectFieldWidgets();

    // With m_acting set, Act calls caused by the first display return at once, and MarkModified
    // and RedrawFamilyTree only note touched records instead of emitting recordsChanged.
    m_acting = true;
    m_controller.ShowCurrentRecord();
    m_acting = false;
}

// The label is recorded with the field so that ApplyFieldStates hides and disables it together
// with its entry and KeepPlacesOfHiddenFields keeps its room; only a field with a line edit gets
// it as buddy.
QLabel* CCorvaneView::OwnLabel(FormField field, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text));
    if (QLineEdit* edit = W(field).edit)
        label->setBuddy(edit);
    W(field).labels.push_back(label);
    return label;
}

// Creates one unparented widget set per field, by the kind in the field table: a line edit, a
// check box, a button group of radio buttons or a read-only label.
void CCorvaneView::CreateFieldWidgets()
{
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        const FormFieldInfo& info = FieldInfo(field);
        FieldWidgets& w = W(field);
        switch (info.kind) {
        case kKindFreeText:
        case kKindPlainInt:
        case kKindIntEntry:
        case kKindNumberEntry: {
            w.edit = new QLineEdit;
            // The name carries the field's index, so field 3 becomes "field3".
            w.edit->setObjectName(QStringLiteral("field%1").arg(i));
            // The width is the larger of ageWidth and the text's advance plus both frames and 4
            // pixels; an advance of 42 with a frame of 2 gives 50, above the standard 40.
            if (field == kFieldPatientNumber) {
                // Room for "100000" whole: six digits in the form's font, with the entry's frame
                // and its two-pixel margins on either side.
                const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w.edit);
                w.edit->setFixedWidth(
                    std::max(a.ageWidth, fontMetrics().horizontalAdvance(QStringLiteral("1000000")) + 2 * frame + 4));
            } else if (field != kFieldPatientId) {
                // Ranged plain integers are 10 pixels narrower: 30 on a standard screen, 22 on a
                // small one.
                w.edit->setFixedWidth(info.kind == kKindPlainInt && info.ranged ? a.ageWidth - 10 : a.ageWidth);
            }
            break;
        }
        case kKindCheck: w.check = new QCheckBox; break;
        case kKindRadio:
            // The group is parented to the view because it is not a widget; each button's id is
            // its choice index, so checkedId and idClicked give the index directly.
            w.group = new QButtonGroup(this);
            for (int c = 0; c < info.choiceCount; ++c) {
                auto* button = new QRadioButton(QString::fromUtf8(info.choices[static_cast<std::size_t>(c)]));
                w.group->addButton(button, c);
                w.choices.push_back(button);
            }
            RadioArrowKeys::Install(w.group);
            break;
        // A sunken, centred panel of the arrangement's text width, filled only through
        // ShowEntries.
        case kKindReadOnlyText:
            w.text = new QLabel;
            w.text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w.text->setAlignment(Qt::AlignCenter);
            w.text->setFixedWidth(a.textWidth);
            break;
        }
    }
    // What a screen reader reads and the tooltips, from the field table.
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        FieldWidgets& w = W(field);
        const QString tip = QString::fromStdString(FieldToolTip(field));
        for (QWidget* widget :
             {static_cast<QWidget*>(w.edit), static_cast<QWidget*>(w.check), static_cast<QWidget*>(w.text)}) {
            if (widget == nullptr)
                continue;
            widget->setAccessibleName(QString::fromStdString(FieldAccessibleName(field)));
            widget->setToolTip(tip);
        }
        for (std::size_t c = 0; c < w.choices.size(); ++c) {
            // Each radio choice gets the name for its own index, so a screen reader can tell the
            // choices apart.
            w.choices[c]->setAccessibleName(QString::fromStdString(FieldAccessibleName(field, static_cast<int>(c))));
            w.choices[c]->setToolTip(tip);
        }
    }
    // Boxes whose label stands beside them carry it as their own text, box on the right.
    for (FormField f :
         {kFieldHyperplasia, kFieldAtypicalHyperplasia, kFieldLcis, kFieldOvarianCancer, kFieldAshkenazi}) {
        W(f).check->setText(QString::fromUtf8(FieldInfo(f).label));
        W(f).check->setLayoutDirection(Qt::RightToLeft);
    }
    for (FormField f : {kFieldUnits, kFieldParity, kFieldMenopauseStatus, kFieldHrtUse, kFieldHrtType})
        for (QAbstractButton* b : W(f).choices)
            b->setLayoutDirection(Qt::RightToLeft);
}

// Every button is kept in m_buttons so PushButton can find it by its text; the connection is tied
// to this view and ends with it.
QPushButton* CCorvaneView::MakeButton(const QString& text, std::function<void()> action)
{
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(action));
    m_buttons.push_back(button);
    return button;
}

// The accessible name drops colons, so "Mother:" is read as "Mother"; the box joins m_background
// so a press on it commits the form.
QGroupBox* CCorvaneView::NewBox(const char* title)
{
    auto* box = new QGroupBox(QString::fromUtf8(title));
    box->setAccessibleName(QString::fromUtf8(title).remove(QLatin1Char(':')));
    m_background.push_back(box);
    return box;
}

// The label goes through OwnLabel, so it hides and disables with its entry; the entry keeps its
// fixed width at the left of its cell.
void CCorvaneView::AddEntryRow(QGridLayout* grid, int row, int column, FormField field)
{
    grid->addWidget(OwnLabel(field, FieldInfo(field).label), row, column);
    grid->addWidget(W(field).edit, row, column + 1, Qt::AlignLeft);
}

// One button a row, each spanning two columns; returns the row after the last one, so three
// choices placed from row 0 return 3, where the caller puts the following entry.
int CCorvaneView::AddRadioColumn(QGridLayout* grid, int row, int column, FormField field)
{
    for (QAbstractButton* b : W(field).choices)
        grid->addWidget(b, row++, column, 1, 2);
    return row;
}

// No margins here: the panel sits straight in the form's right column, whose layout already spaces
// it.
QWidget* CCorvaneView::BuildPatientPanel()
{
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    auto* patient = new QWidget;
    m_background.push_back(patient);
    QGridLayout* pg = NewGrid(patient, a);
    pg->setContentsMargins(0, 0, 0, 0);
    AddEntryRow(pg, 0, 0, kFieldPatientId);
    AddEntryRow(pg, 1, 0, kFieldPatientNumber);
    W(kFieldPatientId).edit->setMinimumWidth(90);
    // The bar starts without a range; SetScrollBar sets it from 1 to the patient count whenever a
    // patient is shown.
    m_scroll = new QScrollBar(Qt::Horizontal);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(10);
    // With no focus the tab chain skips the bar, which is worked only by mouse or the patient
    // commands.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    pg->addWidget(m_scroll, 2, 0, 1, 2);
    auto* patientButtons = new QHBoxLayout;
    // CalculateRisk wraps itself in Act, so unlike the other buttons it is called directly.
    patientButtons->addWidget(MakeButton(QStringLiteral("Calculate Risk"), [this] { CalculateRisk(); }));
    patientButtons->addWidget(MakeButton(QStringLiteral("View Family History"),
                                         [this] { Act([this] { m_controller.OnViewFamilyHistory(); }); }));
    pg->addLayout(patientButtons, 3, 0, 1, 2);
    // Extra width goes to the entries' column, which widens the patient id.
    pg->setColumnStretch(1, 1);
    return patient;
}

// Grid columns: 0 and 1 hold the metric or imperial labels and entries, 2 and 3 parity, 4 and 5
// menopause, and 6 the benign conditions column.
QGroupBox* CCorvaneView::BuildPersonalFactorsBox()
{
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    QGroupBox* personal = NewBox("Personal factors");
    QGridLayout* g = NewGrid(personal, a);
    AddEntryRow(g, 0, 0, kFieldWomanAge);
    AddEntryRow(g, 1, 0, kFieldMenarche);
    AddEntryRow(g, 2, 0, kFieldHeightM);
    AddEntryRow(g, 3, 0, kFieldWeightKg);
    // The imperial entries stand in the entries' column, one a row: "Height:" and its "ft:" on
    // the metric height's row, "in:" under it, then "Weight:" with "stone:" and "lb:". Only one
    // set is shown at a time; the other keeps its place.
    AddImperialRow(g, 2, kFieldHeightFeet);
    AddImperialRow(g, 3, kFieldHeightInches);
    AddImperialRow(g, 4, kFieldWeightStone);
    AddImperialRow(g, 5, kFieldWeightPounds);
    // Under the parity and menopause answers, which end a row or two higher.
    g->addWidget(BuildMeasurementsBox(), 5, 2, 2, 4, Qt::AlignLeft | Qt::AlignBottom);

    // The age at first child lands in the row after the last parity choice, so with three choices
    // it is row 3.
    int row = AddRadioColumn(g, 0, 2, kFieldParity);
    AddEntryRow(g, row, 2, kFieldAgeFirstChild);
    row = AddRadioColumn(g, 0, 4, kFieldMenopauseStatus);
    AddEntryRow(g, row, 4, kFieldAgeAtMenopause);

    // A sub-grid, so that these long check texts do not set the widths of the grid's other
    // columns.
    auto* benign = new QGridLayout;
    benign->setVerticalSpacing(a.spacing / 2);
    int b = 0;
    for (FormField f : {kFieldHyperplasia, kFieldAtypicalHyperplasia, kFieldLcis, kFieldOvarianCancer})
        benign->addWidget(W(f).check, b++, 0, 1, 2);
    // The age's long label stands over its entry so that the column keeps the boxes' width.
    benign->addWidget(OwnLabel(kFieldAgeAtOvarianCancer, FieldInfo(kFieldAgeAtOvarianCancer).label), b++, 0, 1, 2,
                      Qt::AlignRight);
    benign->addWidget(W(kFieldAgeAtOvarianCancer).edit, b++, 0, 1, 2, Qt::AlignRight);
    benign->addWidget(W(kFieldAshkenazi).check, b++, 0, 1, 2);
    // A stretch after the last row keeps the entries packed at the top.
    benign->setRowStretch(b, 1);
    g->addLayout(benign, 0, 6, 7, 1);
    // Entry columns keep the short entry width even when their entries are hidden.
    for (int c : {1, 3, 5})
        g->setColumnMinimumWidth(c, a.ageWidth);
    // Room to spare goes between the entries and the answers beside them.
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);
    return personal;
}

// Builds one label cell: the field's heading at the left when it is not empty, then a stretch,
// then its unit label pushed to the right.
void CCorvaneView::AddImperialRow(QGridLayout* grid, int row, FormField field)
{
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    const FormFieldInfo& info = FieldInfo(field);
    auto* labels = new QWidget;
    auto* h = new QHBoxLayout(labels);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(a.spacing);
    if (info.heading[0] != '\0')
        h->addWidget(OwnLabel(field, info.heading));
    h->addStretch(1);
    h->addWidget(OwnLabel(field, info.label));
    // The wrapper itself is recorded as a label, so hiding the field hides and keeps the room of
    // the whole cell.
    W(field).labels.push_back(labels);
    grid->addWidget(labels, row, 0);
    grid->addWidget(W(field).edit, row, 1, Qt::AlignLeft);
}

QGroupBox* CCorvaneView::BuildMeasurementsBox()
{
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    QGroupBox* units = NewBox("Measurements");
    auto* ug = new QHBoxLayout(units);
    // Half margins above and below keep the box low enough to fit its two grid rows.
    ug->setContentsMargins(a.margin, a.margin / 2, a.margin, a.margin / 2);
    for (QAbstractButton* b : W(kFieldUnits).choices)
        ug->addWidget(b);
    return units;
}

// Use buttons fill columns top to bottom: with hrtColumns 2 and six buttons, perColumn is 3 and
// button 4 goes to row 1, columns 2 and 3.
QGroupBox* CCorvaneView::BuildHrtBox()
{
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    QGroupBox* hrt = NewBox("HRT use");
    QGridLayout* hg = NewGrid(hrt, a);
    const std::vector<QAbstractButton*>& use = W(kFieldHrtUse).choices;
    const int perColumn = static_cast<int>(use.size()) / a.hrtColumns;
    for (std::size_t i = 0; i < use.size(); ++i) {
        const int index = static_cast<int>(i);
        hg->addWidget(use[i], index % perColumn, index / perColumn * 2, 1, 2);
    }
    // The durations have a grid of their own, so that their long labels never widen the
    // columns of the buttons above; the intended length and the years since last use share a
    // row, one of them shown at a time.
    auto* durations = new QGridLayout;
    durations->setHorizontalSpacing(a.spacing);
    durations->setVerticalSpacing(a.spacing / 2);
    AddEntryRow(durations, 0, 0, kFieldHrtYearsUsed);
    AddEntryRow(durations, 1, 0, kFieldHrtYearsIntended);
    // Same cells as the intended length; ApplyFieldStates decides which of the two is shown.
    AddEntryRow(durations, 1, 0, kFieldHrtYearsSinceUse);
    durations->setColumnStretch(2, 1);
    // The durations sit under the last row of use buttons, across all four button columns.
    hg->addLayout(durations, perColumn, 0, 1, 4);
    // The first two HRT type choices stand side by side on the row under the durations.
    hg->addWidget(W(kFieldHrtType).choices[0], perColumn + 1, 0, Qt::AlignLeft);
    hg->addWidget(W(kFieldHrtType).choices[1], perColumn + 1, 1, 1, 3, Qt::AlignLeft);
    hg->setColumnStretch(3, 1);
    // The stretch below keeps the content at the top when the box is taller than it.
    hg->setRowStretch(perColumn + 2, 1);
    return hrt;
}

// The row labels come from the first member's fields, so every member must have the same fields;
// members must not be empty, as its first element is read.
QGroupBox* CCorvaneView::BuildRelativesBox(const char* title, FormField numberField,
                                           std::initializer_list<FormRelative> members)
{
    // A label column, then one column per member.
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    QGroupBox* box = NewBox(title);
    QGridLayout* rg = NewGrid(box, a);
    int r = 0;
    // A count entry, when given, takes the first row and pushes every other row down by one.
    if (numberField != kNoField) {
        rg->addWidget(OwnLabel(numberField, FieldInfo(numberField).label), r, 0);
        rg->addWidget(W(numberField).edit, r, 1, 1, 2, Qt::AlignLeft);
        ++r;
    }
    const FormRelative first = *members.begin();
    const RelativeFields& f0 = FieldsOf(first);
    auto rowLabel = [&](const char* text, int at) { rg->addWidget(new QLabel(QString::fromUtf8(text)), at, 0); };
    rowLabel(BreastLabel(first), r);
    rowLabel(FieldInfo(f0.age).label, r + 1);
    int next = r + 2;
    // With no bilateral field for the first member the row is left out and ovarian moves up; for
    // sisters: count row 0, breast 1, age 2, bilateral 3 if present, ovarian next.
    const int bilateralRow = f0.bilateral != kNoField ? next++ : -1;
    const int ovarianRow = next;
    if (bilateralRow >= 0)
        rowLabel(FieldInfo(f0.bilateral).label, bilateralRow);
    rowLabel(FieldInfo(f0.ovarian).label, ovarianRow);
    int column = 1;
    // Each member takes two columns, its box and its read-only text; three sisters fill columns 1
    // to 6 and the stretch lands in column 7.
    for (FormRelative m : members) {
        const RelativeFields& f = FieldsOf(m);
        rg->addWidget(W(f.breast).check, r, column);
        rg->addWidget(W(f.age).edit, r + 1, column, 1, 2, Qt::AlignLeft);
        if (bilateralRow >= 0) {
            rg->addWidget(W(f.bilateral).check, bilateralRow, column);
            rg->addWidget(W(f.bilateralText).text, bilateralRow, column + 1);
        }
        rg->addWidget(W(f.ovarian).check, ovarianRow, column);
        rg->addWidget(W(f.ovarianText).text, ovarianRow, column + 1);
        column += 2;
    }
    // Stretch after the last row and column keeps the boxes packed at the top left.
    rg->setRowStretch(ovarianRow + 1, 1);
    rg->setColumnStretch(column, 1);
    return box;
}

// Every button but the startup screen runs its controller call inside Act; the startup screen is
// shown through the services directly.
QWidget* CCorvaneView::BuildRelativesButtons()
{
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    auto* buttons = new QWidget;
    m_background.push_back(buttons);
    auto* bl = new QVBoxLayout(buttons);
    bl->setContentsMargins(0, a.margin, 0, 0);
    bl->setSpacing(a.spacing / 2);
    // Each opens with Alt and its underlined letter from anywhere on the form; none is taken by
    // the menu bar (File, Edit, View, Patient, Help).
    bl->addWidget(
        MakeButton(QStringLiteral("Affected &Nieces"), [this] { Act([this] { m_controller.OnAffectedNieces(); }); }));
    bl->addWidget(
        MakeButton(QStringLiteral("Affected &cousins"), [this] { Act([this] { m_controller.OnAffectedCousins(); }); }));
    bl->addWidget(
        MakeButton(QStringLiteral("Half &Sisters"), [this] { Act([this] { m_controller.OnHalfSisters(); }); }));
    bl->addWidget(
        MakeButton(QStringLiteral("&Genetic Testing"), [this] { Act([this] { m_controller.OnGeneticTesting(); }); }));
    bl->addWidget(MakeButton(QStringLiteral("Show start &up screen"), [this] { m_services.ShowStartupScreen(); }));
    bl->addStretch(1);
    return buttons;
}

// Builds every part, records the family part for focus checks, then lays out three rows: the upper
// half, the middle relatives with the picture, and the bottom relatives.
QWidget* CCorvaneView::BuildForm()
{
    const Arrangement a = ArrangementFor(CurrentScreenClass());
    auto* form = new QWidget;
    m_background.push_back(form);
    QWidget* patient = BuildPatientPanel();
    QGroupBox* personal = BuildPersonalFactorsBox();
    QGroupBox* hrt = BuildHrtBox();
    QGroupBox* mother = BuildRelativesBox("Mother:", kNoField, {kFormMother});
    QGroupBox* sisters = BuildRelativesBox("Sisters:", kFieldSistersNumber, {kFormSister1, kFormSister2, kFormSister3});
    QGroupBox* maternalGran = BuildRelativesBox("Maternal Gran:", kNoField, {kFormMaternalGran});
    QGroupBox* paternalGran = BuildRelativesBox("Paternal Gran:", kNoField, {kFormPaternalGran});
    QGroupBox* maternalAunts =
        BuildRelativesBox("Maternal aunts:", kFieldMaternalAuntsNumber, {kFormMaternalAunt1, kFormMaternalAunt2});
    QGroupBox* paternalAunts =
        BuildRelativesBox("Paternal aunts:", kFieldPaternalAuntsNumber, {kFormPaternalAunt1, kFormPaternalAunt2});
    QGroupBox* daughters = BuildRelativesBox("Daughters:", kFieldDaughtersNumber, {kFormDaughter1, kFormDaughter2});
    QWidget* buttons = BuildRelativesButtons();
    // FamilyHasFocus tests these widgets, so anything added to the lower half must join this list
    // to count as family.
    m_familyBoxes = {mother, sisters, maternalGran, paternalGran, maternalAunts, paternalAunts, daughters, buttons};
    // The picture reads the current record each time through the function, so it follows whichever
    // patient is shown.
    m_picture =
        new FamilyTreePicture([this]() -> const PatientRecord& { return m_patients.Current(); }, CurrentScreenClass());

    // Upper half: personal factors on the left; the patient, its buttons and HRT on the right.
    // Lower half, left to right: mother, sisters, the relatives buttons and the picture; then the
    // grandmothers, the aunts and the daughters, which stand under the picture.
    auto* outer = new QGridLayout(form);
    outer->setContentsMargins(a.margin, a.margin, a.margin, a.margin);
    outer->setSpacing(a.spacing);
    auto* right = new QVBoxLayout;
    right->setSpacing(a.spacing);
    right->addWidget(patient);
    right->addWidget(hrt, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(a.spacing);
    top->addWidget(personal, 1);
    top->addLayout(right);
    outer->addLayout(top, 0, 0);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(a.spacing);
    middle->addWidget(mother, 0, Qt::AlignTop);
    middle->addWidget(sisters, 0, Qt::AlignTop);
    middle->addWidget(buttons, 0, Qt::AlignTop);
    // The picture takes the middle row's spare width; the boxes keep their natural size at the
    // top.
    middle->addWidget(m_picture, 1);
    outer->addLayout(middle, 1, 0);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(a.spacing);
    for (QGroupBox* b : {maternalGran, paternalGran, maternalAunts, paternalAunts})
        bottom->addWidget(b, 0, Qt::AlignTop);
    // Pushes the daughters box to the right end of the bottom row.
    bottom->addStretch(1);
    bottom->addWidget(daughters, 0, Qt::AlignTop);
    outer->addLayout(bottom, 2, 0);
    // Extra height goes to the middle row, which holds the picture.
    outer->setRowStretch(1, 1);
    return form;
}

// Covers labels, label wrappers, entries, boxes, texts and radio buttons of every field; only null
// widgets are skipped.
void CCorvaneView::KeepPlacesOfHiddenFields()
{
    // One arrangement for every state of the form: a hidden field keeps its place, so showing or
    // hiding one never moves or resizes another (nor the patient scroll bar, nor the picture).
    for (FieldWidgets& w : m_fields) {
        std::vector<QWidget*> widgets(w.labels.begin(), w.labels.end());
        widgets.insert(widgets.end(), {w.edit, w.check, w.text});
        widgets.insert(widgets.end(), w.choices.begin(), w.choices.end());
        for (QWidget* widget : widgets) {
            if (widget == nullptr)
                continue;
            QSizePolicy policy = widget->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            widget->setSizePolicy(policy);
        }
    }
}

// Builds the chain in the order the fields stand on screen and links it pairwise; read-only texts
// and the scroll bar are not in it.
void CCorvaneView::SetTabOrder()
{
    std::vector<QWidget*> chain;
    auto add = [&chain, this](FormField f) {
        const FieldWidgets& w = W(f);
        if (w.edit)
            chain.push_back(w.edit);
        if (w.check)
            chain.push_back(w.check);
        for (QAbstractButton* b : w.choices)
            chain.push_back(b);
    };
    // The buttons where they stand: "Calculate Risk" and "View Family History" under the patient
    // number, the relatives' buttons beside the sisters.
    auto buttons = [&chain, this](std::initializer_list<const char*> texts) {
        // PushButton compares without '&', so "Affected Nieces" finds "Affected &Nieces"; a text
        // with no button is left out of the chain.
        for (const char* text : texts)
            if (QPushButton* b = PushButton(QString::fromUtf8(text)))
                chain.push_back(b);
    };
    add(kFieldPatientId);
    add(kFieldPatientNumber);
    buttons({"Calculate Risk", "View Family History"});
    // clang-format off
    for (FormField f : {kFieldWomanAge, kFieldMenarche, kFieldHeightM,
                        kFieldHeightFeet, kFieldHeightInches, kFieldWeightKg, kFieldWeightStone, kFieldWeightPounds,
                        kFieldUnits, kFieldParity, kFieldAgeFirstChild, kFieldMenopauseStatus, kFieldAgeAtMenopause,
                        kFieldHyperplasia, kFieldAtypicalHyperplasia, kFieldLcis, kFieldOvarianCancer,
                        kFieldAgeAtOvarianCancer, kFieldAshkenazi, kFieldHrtUse, kFieldHrtYearsUsed,
                        kFieldHrtYearsIntended, kFieldHrtYearsSinceUse, kFieldHrtType})
        add(f);
    // clang-format on
    auto group = [&](FormField number, std::initializer_list<FormRelative> members) {
        if (number != kNoField)
            add(number);
        for (FormRelative m : members) {
            const RelativeFields& f = FieldsOf(m);
            for (FormField x : {f.breast, f.age, f.bilateral, f.ovarian})
                if (x != kNoField)
                    add(x);
        }
    };
    group(kNoField, {kFormMother});
    group(kFieldSistersNumber, {kFormSister1, kFormSister2, kFormSister3});
    buttons({"Affected Nieces", "Affected cousins", "Half Sisters", "Genetic Testing", "Show start up screen"});
    group(kNoField, {kFormMaternalGran});
    group(kNoField, {kFormPaternalGran});
    group(kFieldMaternalAuntsNumber, {kFormMaternalAunt1, kFormMaternalAunt2});
    group(kFieldPaternalAuntsNumber, {kFormPaternalAunt1, kFormPaternalAunt2});
    group(kFieldDaughtersNumber, {kFormDaughter1, kFormDaughter2});
    // Starts at the second widget, so a chain of fewer than two links nothing.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Routes each kind of user input to the controller inside Act; textEdited, idClicked and clicked
// come only from the user, so filling the form through ShowEntries calls no handler.
void CCorvaneView::ConnectFieldWidgets()
{
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        FieldWidgets& w = W(field);
        if (w.edit) {
            connect(w.edit, &QLineEdit::textEdited, this, [this, field] {
                Act([this, field] {
                    switch (field) {
                    case kFieldSistersNumber:
                    case kFieldMaternalAuntsNumber:
                    case kFieldPaternalAuntsNumber:
                    // Changing a group count goes to its own handler instead of the generic field
                    // edit.
                    case kFieldDaughtersNumber: m_controller.OnGroupNumberEdited(field); break;
                    case kFieldPatientNumber: m_controller.OnPatientNumberEdited(); break;
                    default: m_controller.OnFieldEdited(field); break;
                    }
                });
            });
        }
        if (w.group) {
            connect(w.group, &QButtonGroup::idClicked, this, [this, field](int id) {
                Act([this, field, id] {
                    switch (field) {
                    case kFieldParity: m_controller.OnParityChosen(id); break;
                    case kFieldMenopauseStatus: m_controller.OnMenopauseChosen(); break;
                    case kFieldHrtUse: m_controller.OnHrtUseChosen(id); break;
                    case kFieldUnits: m_controller.OnUnitsChosen(id); break;
                    default: m_controller.OnFieldEdited(field); break;
                    }
                });
            });
        }
        // The woman's ovarian cancer box is left out here and given its own handler below.
        if (w.check && field != kFieldOvarianCancer) {
            connect(w.check, &QAbstractButton::clicked, this,
                    [this, field] { Act([this, field] { m_controller.OnFieldEdited(field); }); });
        }
    }
    connect(W(kFieldOvarianCancer).check, &QAbstractButton::clicked, this,
            [this] { Act([this] { m_controller.OnWomanOvarianCancerClicked(); }); });
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        const RelativeFields& f = FieldsOf(relative);
        // Relatives' boxes are also check boxes with a connection above, so one click runs
        // OnFieldEdited and then this handler, in connection order, each in its own action.
        connect(W(f.breast).check, &QAbstractButton::clicked, this,
                [this, relative] { Act([this, relative] { m_controller.OnBreastCancerClicked(relative); }); });
        connect(W(f.ovarian).check, &QAbstractButton::clicked, this,
                [this, relative] { Act([this, relative] { m_controller.OnOvarianClicked(relative); }); });
        if (f.bilateral != kNoField) {
            connect(W(f.bilateral).check, &QAbstractButton::clicked, this,
                    [this, relative] { Act([this, relative] { m_controller.OnBilateralClicked(relative); }); });
        }
        // Finishing an age entry, by Return or by leaving it, asks the controller to commit the
        // form.
        connect(W(f.age).edit, &QLineEdit::editingFinished, this,
                [this] { Act([this] { m_controller.OnCommitRequested(); }); });
    }
    for (FormField f : {kFieldWomanAge, kFieldAgeAtOvarianCancer})
        connect(W(f).edit, &QLineEdit::editingFinished, this,
                [this] { Act([this] { m_controller.OnCommitRequested(); }); });

    // Each slider action becomes an OnScroll kind; for a drag the thumb's sliderPosition gives the
    // new place, while the ends pass the range's bounds.
    connect(m_scroll, &QAbstractSlider::actionTriggered, this, [this](int action) {
        Act([this, action] {
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub: m_controller.OnScroll(kScrollLineLeft, 0); break;
            case QAbstractSlider::SliderSingleStepAdd: m_controller.OnScroll(kScrollLineRight, 0); break;
            case QAbstractSlider::SliderPageStepSub: m_controller.OnScroll(kScrollPageLeft, 0); break;
            case QAbstractSlider::SliderPageStepAdd: m_controller.OnScroll(kScrollPageRight, 0); break;
            case QAbstractSlider::SliderToMinimum: m_controller.OnScroll(kScrollThumb, m_scroll->minimum()); break;
            case QAbstractSlider::SliderToMaximum: m_controller.OnScroll(kScrollThumb, m_scroll->maximum()); break;
            case QAbstractSlider::SliderMove: m_controller.OnScroll(kScrollThumb, m_scroll->sliderPosition()); break;
            // Any other action, such as no action, is ignored.
            default: break;
            }
        });
    });
    for (QWidget* w : m_background)
        w->installEventFilter(this);
}

// A mouse press that reaches one of the background widgets commits the form; the event is still
// passed on, so the press is never consumed.
bool CCorvaneView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (QWidget* w : m_background) {
            if (w == watched) {
                Act([this] { m_controller.OnCommitRequested(); });
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs one user action with m_acting set; while it runs, further Act calls return without running
// theirs, so signals raised by the controller's own changes do not start new actions.
void CCorvaneView::Act(const std::function<void()>& action)
{
    if (m_acting)
        return;
    m_acting = true;
    // Cleared before each action, so recordsChanged is emitted once at the end only if this action
    // stored or changed records.
    m_recordsTouched = false;
    action();
    m_acting = false;
    // The list shows the records as the action left them, once it has stored them.
    if (m_recordsTouched)
        emit recordsChanged();
}

namespace {

// The bytes a field was filled with: text that is not UTF-8 (an id saved in Latin-1) shows with
// replacement characters, and reading it back unchanged must give the file's bytes again.
constexpr char kShownBytes[] = "corvaneShownBytes";

// Returns the stored bytes while the entry still shows exactly what they decode to, so an unedited
// non-UTF-8 id is written back byte for byte; once edited, or with no stored bytes, the text's
// UTF-8 is returned.
std::string EditBytes(const QLineEdit& edit)
{
    const QByteArray shown = edit.property(kShownBytes).toByteArray();
    if (!shown.isEmpty() && QString::fromUtf8(shown) == edit.text())
        return shown.toStdString();
    return edit.text().toStdString();
}

} // namespace

// Reads every field by its widget kind: texts as bytes, check boxes as 1 or 0, radio groups as the
// checked id, which is -1 when none is checked.
FormEntries CCorvaneView::ReadEntries() const
{
    FormEntries entries;
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        const FieldWidgets& w = W(field);
        if (w.edit)
            entries.Text(field) = EditBytes(*w.edit);
        else if (w.text)
            entries.Text(field) = w.text->text().toStdString();
        else if (w.check)
            entries.Choice(field) = w.check->isChecked() ? 1 : 0;
        else if (w.group)
            entries.Choice(field) = w.group->checkedId();
    }
    return entries;
}

// Updates only the listed fields, by the same widget kinds as ReadEntries.
void CCorvaneView::ShowEntries(const FormEntries& entries, std::span<const FormField> fields)
{
    for (FormField field : fields) {
        const FieldWidgets& w = W(field);
        if (w.edit) {
            const QString text = QString::fromStdString(entries.Text(field));
            // Unchanged text is not set again, so the cursor and selection of an entry being typed
            // in stay where they are.
            if (w.edit->text() != text)
                w.edit->setText(text);
            // The bytes are stored even when the text was not reset, so EditBytes can return them
            // later.
            w.edit->setProperty(kShownBytes, QByteArray::fromStdString(entries.Text(field)));
        } else if (w.text) {
            w.text->setText(QString::fromStdString(entries.Text(field)));
        } else if (w.check) {
            w.check->setChecked(entries.Choice(field) != 0);
        } else if (w.group) {
            const int choice = entries.Choice(field);
            // An out-of-range choice such as -1 clears the group; an exclusive group will not
            // uncheck its checked button, so exclusivity is lifted for that one step.
            if (choice >= 0 && choice < static_cast<int>(w.choices.size())) {
                w.choices[static_cast<std::size_t>(choice)]->setChecked(true);
            } else if (QAbstractButton* checked = w.group->checkedButton()) {
                w.group->setExclusive(false);
                checked->setChecked(false);
                w.group->setExclusive(true);
            }
        }
    }
}

// Each field's labels and widgets take the field's enabled and visible state; hidden ones keep
// their room through the size policy set at construction.
void CCorvaneView::ApplyFieldStates(const FieldStates& states)
{
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        const FieldWidgets& w = W(field);
        const bool enabled = states.Enabled(field);
        const bool visible = states.Visible(field);
        std::vector<QWidget*> widgets(w.labels.begin(), w.labels.end());
        if (w.edit)
            widgets.push_back(w.edit);
        if (w.check)
            widgets.push_back(w.check);
        if (w.text)
            widgets.push_back(w.text);
        widgets.insert(widgets.end(), w.choices.begin(), w.choices.end());
        for (QWidget* widget : widgets) {
            widget->setEnabled(enabled);
            widget->setVisible(visible);
        }
    }
    // The label of the length of use stays even when its entry is disabled.
    for (QWidget* label : W(kFieldHrtYearsUsed).labels)
        label->setEnabled(true);
}

// Focuses the entry, else the check box, else the checked radio button or the first choice; a
// read-only text field gets no focus, and only entries select their text.
void CCorvaneView::FocusField(FormField field, bool selectAll)
{
    const FieldWidgets& w = W(field);
    QWidget* target = w.edit ? static_cast<QWidget*>(w.edit) : w.check;
    if (target == nullptr && !w.choices.empty())
        target = w.group->checkedButton() ? w.group->checkedButton() : w.choices.front();
    if (target == nullptr)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (w.edit && selectAll)
        w.edit->selectAll();
}

// Repaints the picture from the current record, then updates the list at once, or at the end of
// the running action.
void CCorvaneView::RedrawFamilyTree()
{
    if (m_picture)
        m_picture->Refresh();
    // The record was stored: the list shows it as stored (its age, its id).
    if (m_acting)
        m_recordsTouched = true;
    else
        emit recordsChanged();
}

// The range starts at 1 even for an empty list, so 0 patients gives 1 to 1; position 3 is
// announced as index 2, as the list counts from zero.
void CCorvaneView::SetScrollBar(int position, int patientCount)
{
    m_scroll->setRange(1, std::max(1, patientCount));
    m_scroll->setValue(position);
    emit patientShown(position - 1);
}

// Tells the services the document changed, then updates the list at once or when the action ends.
void CCorvaneView::MarkModified()
{
    m_services.DocumentModified();
    if (m_acting)
        m_recordsTouched = true; // the list follows when the action ends
    else
        emit recordsChanged();
}

// ok starts true, so it stays true when the commit does not run because another action is running.
bool CCorvaneView::SaveFormToRecord()
{
    bool ok = true;
    Act([this, &ok] { ok = m_controller.CommitForCommand(); });
    return ok;
}

void CCorvaneView::ShowFirstPatient()
{
    Act([this] { m_controller.ShowFirstPatient(); });
}

void CCorvaneView::ShowCurrent()
{
    Act([this] { m_controller.ShowCurrentRecord(); });
}

void CCorvaneView::AddPatient()
{
    Act([this] { m_controller.OnAddPatient(); });
}

void CCorvaneView::RemovePatient()
{
    Act([this] { m_controller.OnRemovePatient(); });
}

void CCorvaneView::SortPatients()
{
    Act([this] { m_controller.OnSortPatients(); });
}

void CCorvaneView::FindPatient()
{
    Act([this] { m_controller.OnFindPatient(); });
}

// The number is kept within 1 and the count: 0 becomes 1, and 50 with 12 patients becomes 12.
void CCorvaneView::GoToPatient(int number)
{
    Act([this, number] { m_controller.OnScroll(kScrollThumb, std::clamp(number, 1, m_patients.Count())); });
}

void CCorvaneView::NextPatient()
{
    Act([this] { m_controller.OnScroll(kScrollLineRight, 0); });
}

void CCorvaneView::PreviousPatient()
{
    Act([this] { m_controller.OnScroll(kScrollLineLeft, 0); });
}

void CCorvaneView::FirstPatient()
{
    GoToPatient(1);
}

void CCorvaneView::LastPatient()
{
    GoToPatient(m_patients.Count());
}

void CCorvaneView::FocusPersonalFactors()
{
    FocusField(kFieldWomanAge, true);
}

void CCorvaneView::FocusFirstField()
{
    FocusField(kFieldPatientId, true);
}

// The mother's breast cancer box is the first family field in the tab chain; nothing is selected
// there.
void CCorvaneView::FocusFamily()
{
    FocusField(FieldsOf(kFormMother).breast, false);
}

// The upper half is everything in the view outside the family widgets, so the patient panel and
// HRT count too.
bool CCorvaneView::PersonalFactorsHaveFocus() const
{
    // The upper half: the personal factors, the patient and HRT.
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && isAncestorOf(focus) && !FamilyHasFocus();
}

bool CCorvaneView::FamilyHasFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    return std::any_of(m_familyBoxes.begin(), m_familyBoxes.end(),
                       [focus](const QWidget* box) { return box->isAncestorOf(focus); });
}

// Stops when the form cannot be committed; recordsChanged is emitted after the action in every
// case, so the list shows the record as stored.
void CCorvaneView::CalculateRisk()
{
    Act([this] {
        if (!m_controller.CommitForCommand())
            return;
        m_services.CalculateRisk(m_patients, m_controller.Values(), DocumentFolder());
    });
    emit recordsChanged();
}

// Commits the form, asks for a path (an empty one cancels), then writes the risk file under a
// window-modal progress dialog.
void CCorvaneView::CreateRiskFile()
{
    Act([this] {
        if (!m_controller.CommitForCommand())
            return;
        const QString suggested = QDir(DocumentFolder()).filePath(QString::fromLatin1(kRiskFileName));
        const QString path = m_prompts.AskSaveFileName(QStringLiteral("Save Risk File"), suggested, QString());
        if (path.isEmpty())
            return;
        QProgressDialog progress(QStringLiteral("Writing %1 ...").arg(path), QStringLiteral("Cancel"), 0,
                                 m_patients.Count(), this);
        progress.setWindowModality(Qt::WindowModal);
        // The dialog appears only when writing takes more than half a second.
        progress.setMinimumDuration(500);
        // The callback updates the maximum and the value and returns false once the user cancels,
        // which asks the services to stop.
        const FormServices::RiskFileProgress report = [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            return !progress.wasCanceled();
        };
        RiskFileEnd end;
        const std::optional<QString> error = m_services.RunRiskFile(m_patients, path, report, end);
        // Closes the dialog before the status and any warning are shown.
        progress.reset();
        emit commandEnded(QString::fromStdString(RiskFileStatusText(end)));
        if (error)
            m_prompts.ShowMessage(error->toStdString(), MessageKind::Warning);
    });
}

void CCorvaneView::LimitFormWidth(int width)
{
    m_form->setMaximumWidth(width);
}

// The folder of the open patient file, or the home folder while the document has no path.
QString CCorvaneView::DocumentFolder() const
{
    const QString path = m_services.DocumentPath();
    return path.isEmpty() ? QDir::homePath() : QFileInfo(path).absolutePath();
}

// Text that is not a number, empty included, gives 0.
int CCorvaneView::PatientNumber() const
{
    return W(kFieldPatientNumber).edit->text().toInt();
}

QLineEdit* CCorvaneView::LineEdit(FormField field) const
{
    return W(field).edit;
}

// A check field returns its box whatever choice is asked; a radio field returns the button at that
// index, and anything else gives nullptr.
QAbstractButton* CCorvaneView::Button(FormField field, int choice) const
{
    const FieldWidgets& w = W(field);
    if (w.check)
        return w.check;
    if (choice >= 0 && choice < static_cast<int>(w.choices.size()))
        return w.choices[static_cast<std::size_t>(choice)];
    return nullptr;
}

QLabel* CCorvaneView::ReadOnlyText(FormField field) const
{
    return W(field).text;
}

// Ampersands are removed before comparing, so "Half &Sisters" matches "Half Sisters"; the first
// match is returned, nullptr when none.
QPushButton* CCorvaneView::PushButton(const QString& text) const
{
    for (QPushButton* b : m_buttons)
        if (QString(b->text()).remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}
