#include "app/CCorvaneView.h"

#include "app/KeyFilters.h"
#include "app/Prompts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

CCorvaneView::CCorvaneView(PatientFile patients, QWidget* parent)
    : QWidget(parent), m_patients(std::move(patients))
{
    SetWindowKeyTranslation(this, KeyTranslation::ReturnToTab);

    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    m_id = new QLineEdit(box);
    m_number = new QLineEdit(box);
    m_number->setReadOnly(true);
    m_number->setFocusPolicy(Qt::NoFocus);
    m_scroll = new QScrollBar(Qt::Horizontal, box);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(10);
    form->addRow(QStringLiteral("Patient id:"), m_id);
    form->addRow(QStringLiteral("Patient no.:"), m_number);
    form->addRow(m_scroll);
    box->setFixedWidth(280);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box, 0, Qt::AlignTop | Qt::AlignRight);
    layout->addStretch(1);

    connect(m_id, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_updatingScroll)
            NavigateTo(value);
    });
    ShowCurrent();
}

void CCorvaneView::SaveFormToRecord()
{
    m_patients.Current().id = m_id->text().toStdString();
}

void CCorvaneView::LoadRecordIntoForm()
{
    m_id->setText(QString::fromStdString(m_patients.Current().id));
}

void CCorvaneView::SetScrollRange(int lastPatient)
{
    m_updatingScroll = true;
    m_scroll->setRange(1, std::max(1, lastPatient));
    m_updatingScroll = false;
}

void CCorvaneView::SetScrollPosition(int patientNumber)
{
    m_updatingScroll = true;
    m_scroll->setValue(patientNumber);
    m_updatingScroll = false;
}

void CCorvaneView::SetPatientNumber(int patientNumber)
{
    m_number->setText(QString::number(patientNumber));
}

int CCorvaneView::PatientNumber() const
{
    return m_number->text().toInt();
}

void CCorvaneView::ShowCurrent()
{
    const int number = m_patients.CurrentIndex() + 1;
    LoadRecordIntoForm();
    SetPatientNumber(number);
    SetScrollRange(m_patients.Count());
    SetScrollPosition(number);
}

void CCorvaneView::AddPatient()
{
    MarkModified();
    SaveFormToRecord();
    std::vector<PatientRecord>& records = m_patients.Records();
    if (records.size() == records.capacity())
        records.reserve(records.size() + 100);
    records.emplace_back();
    m_patients.SetCurrentIndex(m_patients.Count() - 1);
    ShowCurrent();
}

void CCorvaneView::RemovePatient(Prompts& prompts)
{
    MarkModified();
    if (m_patients.Count() <= 1) {
        prompts.ShowMessage(QStringLiteral("Only one patient!"));
        return;
    }
    std::vector<PatientRecord>& records = m_patients.Records();
    records.erase(records.begin() + m_patients.CurrentIndex());
    m_patients.SetCurrentIndex(0);
    ShowCurrent();
}

void CCorvaneView::SortPatients()
{
    MarkModified();
    SaveFormToRecord();
    std::vector<PatientRecord>& records = m_patients.Records();
    std::stable_sort(records.begin(), records.end(),
                     [](const PatientRecord& a, const PatientRecord& b) { return a.id < b.id; });
    m_patients.SetCurrentIndex(0);
    ShowCurrent();
}

void CCorvaneView::NavigateTo(int patientNumber)
{
    SaveFormToRecord();
    m_patients.SetCurrentIndex(patientNumber - 1);
    ShowCurrent();
}

void CCorvaneView::MarkModified()
{
    if (m_onModified)
        m_onModified();
}
