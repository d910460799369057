// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/PatientList.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <vector>

class QLineEdit;
class QTableView;

// The rows of the patient list for a table view: the patients the search text matches, in list
// order, with their number, id, age and the 10-year risk calculated in this session. Rows are
// made when the view asks for them, so only what is on the screen is ever read.
class PatientListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kNumber, kId, kAge, kRisk10, kColumnCount };

    // patients and risks must outlive the model.
    PatientListModel(const PatientFile& patients, const SessionRisks& risks, QObject* parent = nullptr);

    // Matches the patients again, with a new search text or after the list changed.
    void SetSearch(const QString& text);
    void Refresh();
    // The 0-based patient index of a row, and the row of a patient (-1 when the search hides her).
    int PatientAt(int row) const;
    int RowOf(int patient) const { return MatchRow(m_matches, patient); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const PatientFile& m_patients;
    const SessionRisks& m_risks;
    std::string m_search;
    std::vector<int> m_matches;
};

// The panel beside the form: a search box over a table of the patients. Typing filters the
// table at once; a click on a row or Return on it asks to open that patient (patientChosen),
// Return in the search box the first that matches; Down in the search box goes to the table. The window calls
// ShowCurrent after every move, so the list follows the form.
class PatientListPanel : public QWidget {
    Q_OBJECT
public:
    PatientListPanel(const PatientFile& patients, const SessionRisks& risks, QWidget* parent = nullptr);

    QLineEdit* SearchBox() const { return m_search; }
    QTableView* Table() const { return m_table; }
    PatientListModel* Model() const { return m_model; }

    // The list changed (a record, the order, the count): matches and rows again, keeping the
    // current patient selected.
    void Refresh();
    // Selects the row of the current patient (0-based index) and scrolls to it.
    void ShowCurrent(int index);

signals:
    // The user asked to open the patient at this 0-based index.
    void patientChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChooseRow(int row);

    QLineEdit* m_search = nullptr;
    QTableView* m_table = nullptr;
    PatientListModel* m_model = nullptr;
    int m_current = 0;
};
