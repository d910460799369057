// SPDX-License-Identifier: Apache-2.0
#include "form/ui/CFindPatientDlg.h"

#include "form/ui/DialogEntries.h"
#include "form/ui/DialogKeys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds a one-field dialog with no controller: a label, a free-text entry and OK. accept is
// QDialog's own, so OK closes the dialog whatever was typed, and PatientId then reads the entry as
// it stands.
CFindPatientDlg::CFindPatientDlg(QWidget* parent, ScreenClass screenClass) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find Patient"));
    auto* root = new QGridLayout(this);
    auto* text = new QLabel(QStringLiteral("Patient id\nto search:"), this);
    m_edit = new QLineEdit(this);
    // Twelve widths of 'M' in the entry's font, so the minimum width follows the font size.
    m_edit->setMinimumWidth(QFontMetrics(m_edit->font()).horizontalAdvance(QLatin1Char('M')) * 12);
    text->setBuddy(m_edit);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    root->addWidget(text, 0, 0);
    root->addWidget(m_edit, 0, 1, Qt::AlignVCenter);
    root->addWidget(m_ok, 0, 2, Qt::AlignVCenter);
    root->setHorizontalSpacing(10);
    connect(m_ok, &QPushButton::clicked, this, &CFindPatientDlg::accept);

    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kOneField, m_ok);
    m_edit->setFocus();
}

std::string CFindPatientDlg::PatientId() const
{
    // Neither trimmed nor checked, so an empty or blank entry comes back as it is.
    return m_edit->text().toStdString();
}
