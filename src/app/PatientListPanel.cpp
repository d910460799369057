// SPDX-License-Identifier: Apache-2.0
#include "app/PatientListPanel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

PatientListModel::PatientListModel(const PatientFile& patients, const SessionRisks& risks, QObject* parent)
    : QAbstractTableModel(parent), m_patients(patients), m_risks(risks),
      m_matches(MatchingPatients(patients, std::string()))
{
}

void PatientListModel::SetSearch(const QString& text)
{
    m_search = text.toStdString();
    Refresh();
}

void PatientListModel::Refresh()
{
    // beginResetModel and endResetModel bracket the swap of m_matches so attached views drop their
    // indexes and selection and ask for rowCount again instead of reading rows past a shorter
    // list; the reset clears the selection, which is why the panel calls ShowCurrent afterwards.
    beginResetModel();
    m_matches = MatchingPatients(m_patients, m_search);
    endResetModel();
}

int PatientListModel::PatientAt(int row) const
{
    // Any row outside the matches gives -1, such as the -1 of an invalid index or row 0 when
    // nothing matches, so callers only need to test for a negative result.
    return row >= 0 && row < static_cast<int>(m_matches.size()) ? m_matches[static_cast<std::size_t>(row)] : -1;
}

int PatientListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_matches.size());
}

int PatientListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PatientListModel::data(const QModelIndex& index, int role) const
{
    // The index is also checked against Count because m_matches can still be from before the list
    // shrank, until Refresh runs.
    const int patient = PatientAt(index.row());
    if (patient < 0 || patient >= m_patients.Count())
        return {};
    // Alignment is answered before the role test below so every column gets it: the id reads left,
    // the numbers right.
    if (role == Qt::TextAlignmentRole)
        return index.column() == kId ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                     : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // A ListRow is built only for display and accessible text, so only the cells the view actually
    // paints cost any work.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const PatientListRow row = ListRow(m_patients, m_risks, patient);
    switch (index.column()) {
    case kNumber: return row.number;
    case kId: return QString::fromStdString(row.id);
    case kAge: return row.age;
    case kRisk10:
        // As the "Risks" dialog shows the 10-year risk.
        // A risk not calculated in this session shows nothing and is read as such.
        if (!row.risk10)
            return role == Qt::AccessibleTextRole ? QStringLiteral("not calculated") : QString();
        return QString::fromStdString(ListRiskText(*row.risk10));
    default: return {};
    }
}

QVariant PatientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header has titles; the vertical header is hidden by the panel.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    const std::string_view header = kPatientListHeaders[static_cast<std::size_t>(section)];
    // The size is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size()));
}

PatientListPanel::PatientListPanel(const PatientFile& patients, const SessionRisks& risks, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("patientListSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search patient id"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(QStringLiteral("Patient list, search patient id"));
    m_search->setToolTip(QStringLiteral("Shows the patients whose id contains this text, in either case"));
    // The ampersand makes Alt+S a shortcut, and the buddy sends the focus to the search box.
    auto* label = new QLabel(QStringLiteral("&Search:"));
    label->setBuddy(m_search);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    // The stretch factor of 1 gives the search box all the width the label leaves.
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);

    // The model is parented to the panel and deleted with it; it keeps references to patients and
    // risks, which must outlive it.
    m_model = new PatientListModel(patients, risks, this);
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("patientListTable"));
    m_table->setAccessibleName(QStringLiteral("Patient list"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With Tab navigation off, Tab leaves the table instead of stepping through its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Rows of one height let the view place 100,000 of them without measuring each.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    // The id column takes whatever width the three fixed columns leave.
    m_table->horizontalHeader()->setSectionResizeMode(PatientListModel::kId, QHeaderView::Stretch);
    // The other columns are as wide as their widest possible text, whatever rows are in view: a
    // six-digit number, an age of three digits, a risk of "100.000%" (the header view would
    // measure only some of 100,000 rows and cut the others).
    const struct {
        int column;
        const char* widest;
    } fixed[] = {{PatientListModel::kNumber, "100000"},
                 {PatientListModel::kAge, "110"},
                 {PatientListModel::kRisk10, "100.000%"}};
    QHeaderView* header = m_table->horizontalHeader();
    // The focus frame margin is counted on both sides, plus 12 pixels of padding.
    const int margin = 2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 12;
    for (const auto& f : fixed) {
        const QString title = m_model->headerData(f.column, Qt::Horizontal, Qt::DisplayRole).toString();
        // The wider of the sample text and the header title wins, so a title longer than "100000"
        // still fits in full.
        const int width = std::max(m_table->fontMetrics().horizontalAdvance(QString::fromLatin1(f.widest)),
                                   header->fontMetrics().horizontalAdvance(title));
        header->setSectionResizeMode(f.column, QHeaderView::Fixed);
        header->resizeSection(f.column, width + margin);
    }
    m_table->horizontalHeader()->setHighlightSections(false);
    layout->addWidget(m_table, 1);

    // The filter reset clears the selection, so the current patient is selected again if the new
    // search still shows her, and nothing is selected if it hides her.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->SetSearch(text);
        ShowCurrent(m_current);
    });
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { ChooseRow(index.row()); });
    // The filters let the panel see keys before the search box and the table handle them.
    m_search->installEventFilter(this);
    m_table->installEventFilter(this);
}

void PatientListPanel::Refresh()
{
    m_model->Refresh();
    ShowCurrent(m_current);
}

void PatientListPanel::ShowCurrent(int index)
{
    // The index is kept even when the search hides her, so a later change of search or Refresh can
    // select her again.
    m_current = index;
    const int row = m_model->RowOf(index);
    if (row < 0) {
        m_table->clearSelection();
        return;
    }
    const QModelIndex at = m_model->index(row, PatientListModel::kId);
    // ClearAndSelect with Rows moves the current index and selects the whole row in one step.
    m_table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(at);
}

void PatientListPanel::ChooseRow(int row)
{
    const int patient = m_model->PatientAt(row);
    // A negative result (no such row) opens nothing.
    if (patient >= 0)
        emit patientChosen(patient);
}

bool PatientListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Everything but key presses goes on unchanged.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_table && isReturn) {
        // With no current row, row() is -1 and nothing opens, yet Return is still consumed.
        ChooseRow(m_table->currentIndex().row());
        return true;
    }
    if (watched == m_search) {
        // Return opens the first patient that matches.
        if (isReturn) {
            // Row 0 is the first match; with no matches PatientAt gives -1 and nothing opens.
            ChooseRow(0);
            return true;
        }
        // With no rows, Down is not consumed and goes to the search box as usual.
        if (key->key() == Qt::Key_Down && m_model->rowCount() > 0) {
            m_table->setFocus(Qt::TabFocusReason);
            // An existing current row is kept; only a table without one starts at its first row.
            if (!m_table->currentIndex().isValid())
                m_table->setCurrentIndex(m_model->index(0, PatientListModel::kId));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
