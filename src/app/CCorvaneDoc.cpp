#include "app/CCorvaneDoc.h"

#include "app/CCorvaneView.h"
#include "app/Prompts.h"
#include "patients/PatientFileIO.h"

#include <QFileInfo>

bool CCorvaneDoc::OnNewDocument()
{
    m_path.clear();
    SetModifiedFlag(false);
    if (m_view == nullptr)
        return true;
    m_view->Patients().New();
    m_view->ShowFirstPatient();
    return true;
}

bool CCorvaneDoc::OnOpenDocument(const QString& path)
{
    if (m_view == nullptr)
        return false;
    if (const auto error = OpenPatientFile(m_view->Patients(), path.toStdString())) {
        m_prompts.ShowMessage(QString::fromStdString(*error));
        return false;
    }
    m_view->ShowFirstPatient();
    m_path = path;
    SetModifiedFlag(false);
    return true;
}

bool CCorvaneDoc::OnSaveDocument(const QString& path)
{
    if (m_view == nullptr)
        return false;
    // An invalid entry on the form has been reported: nothing is written.
    if (!m_view->SaveFormToRecord())
        return false;
    if (const auto error = SavePatientFile(m_view->Patients(), path.toStdString())) {
        m_prompts.ShowMessage(QString::fromStdString(*error));
        return false;
    }
    m_path = path;
    SetModifiedFlag(false);
    return true;
}

QString CCorvaneDoc::Title() const
{
    return m_path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_path).fileName();
}

void CCorvaneDoc::SetModifiedFlag(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_onModifiedChanged)
        m_onModifiedChanged(modified);
}
