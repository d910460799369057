// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/CRisksDlg.h"

#include "evaluation/ModelInputRanges.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/Prompts.h"
#include "form/ui/ScreenFit.h"
#include "reports/IconArray.h"
#include "reports/RiskChart.h"
#include "reports/ui/CPrintPreviewDlg.h"
#include "reports/ui/DrawingFrame.h"
#include "reports/ui/ReportOutput.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each result field is right-aligned so figures line up, and is between 90 and 120 pixels wide
// however long its text.
QLineEdit* ResultField(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMinimumWidth(90);
    edit->setMaximumWidth(120);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// A block of rows of two texts under "Personal:" and "Population:" heads.
QGridLayout* ResultBlock(QWidget* parent,
                         const std::initializer_list<std::pair<const char*, std::pair<QLineEdit*, QLineEdit*>>>& rows)
{
    // The two heads sit in row 0, columns 1 and 2; column 0 of that row stays empty above the row
    // labels.
    auto* grid = new QGridLayout;
    auto* personal = new QLabel(QObject::tr("Personal:"), parent);
    auto* population = new QLabel(QObject::tr("Population:"), parent);
    grid->addWidget(personal, 0, 1);
    grid->addWidget(population, 0, 2);
    // A screen reader names each text by its row and its column: "Lifetime risk, population".
    const auto plain = [](const QString& text) { return QString(text).remove(QLatin1Char(':')); };
    // Rows start at 1, under the heads, in the order given: each row puts its label in column 0,
    // its personal field in column 1 and its population field in column 2.
    int row = 1;
    for (const auto& [label, fields] : rows) {
        auto* rowLabel = new QLabel(QObject::tr(label), parent);
        grid->addWidget(rowLabel, row, 0);
        grid->addWidget(fields.first, row, 1);
        grid->addWidget(fields.second, row, 2);
        // The names are built from the labels' translated texts, so they follow the language shown
        // on screen.
        fields.first->setAccessibleName(plain(rowLabel->text()) + QStringLiteral(", ")
                                        + plain(personal->text()).toLower());
        fields.second->setAccessibleName(plain(rowLabel->text()) + QStringLiteral(", ")
                                         + plain(population->text()).toLower());
        ++row;
    }
    return grid;
}

} // namespace

CRisksDlg::CRisksDlg(Prompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setWindowTitle(tr("Risks"));
    setModal(true);
    // The ten fields must exist before the blocks are built, because the blocks place them by
    // pointer.
    for (QLineEdit*& text : m_texts)
        text = ResultField(this);

    QGridLayout* risks = ResultBlock(this, {
                                               {"Risk after 10 years:", {m_texts[kRisk10], m_texts[kRisk10Population]}},
                                               {"Lifetime risk:", {m_texts[kLifetime], m_texts[kLifetimePopulation]}},
                                           });
    QGridLayout* carriers = ResultBlock(this, {
                                                  {"No BRCA gene:", {m_texts[kNoBrca], m_texts[kNoBrcaPopulation]}},
                                                  {"BRCA1 gene:", {m_texts[kBrca1], m_texts[kBrca1Population]}},
                                                  {"BRCA2 gene:", {m_texts[kBrca2], m_texts[kBrca2Population]}},
                                              });

    auto* ok = new QPushButton(tr("OK"), this);
    // Enter accepts the dialog even after "Print Preview" has had focus, because that button is
    // not an auto-default.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_previewButton = new QPushButton(tr("Print Preview"), this);
    m_previewButton->setAutoDefault(false);
    // Ctrl+P as in the window: from the results straight to the report.
    m_previewButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_previewButton, &QPushButton::clicked, this, &CRisksDlg::printPreview);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(m_previewButton);
    buttons->addStretch();

    // The chart reads m_results each time it paints, so Load only has to call update for it to
    // show the new results.
    m_chart =
        new DrawingFrame([this](DrawingSurface& s, int W,
                                int H) { DrawRiskChart(s, RisksDialogChartGeometry(W, H), ChartDataFrom(m_results)); },
                         this);
    m_chart->setMinimumSize(440, 300);

    // Her results as women of 100 under the numbers and the chart, in the dialog's own font.
    m_explained = new DrawingFrame(
        [this](DrawingSurface& s, int W, int H) {
            // The picture is inset half a line on the left and top and is given the width less one
            // line, which leaves half a line on each side.
            s.FillRect(0, 0, W, H, kWhite);
            const int line = QFontMetrics(font()).height();
            // The picture is drawn in the dialog's own font metrics, so its margins scale with
            // that font.
            DrawExplainedRisk(s, line / 2, line / 2, W - line, line, ExplainRisk(m_results, Voice::Clinician), true, 2);
        },
        this,
        // All of it is drawn: a frame too short for the sentences scrolls.
        [this](int W, int H) {
            const int line = QFontMetrics(font()).height();
            // The extent starts at the frame's own height, so it falls back to that height unless
            // the measurement gives a value.
            int needed = H;
            MeasureForPicture([&](DrawingSurface& s) {
                // The measured height plus a whole line covers half a line above and half below.
                // For example, a line of 16 and a drawn height of 300 give 316; in a frame 250
                // high the frame then scrolls over 66 pixels.
                needed = line
                         + DrawExplainedRisk(s, line / 2, line / 2, W - line, line,
                                             ExplainRisk(m_results, Voice::Clinician), false, 2);
            });
            return QSize(W, std::max(H, needed));
        });
    // The minimum size is 560 pixels wide and 22 lines of the dialog's font tall.
    m_explained->setMinimumSize(560, 22 * QFontMetrics(font()).height());
    // The title is converted as UTF-8 from its data and its length, so it does not depend on a
    // terminating null.
    m_explained->setAccessibleName(
        QString::fromUtf8(PlainWords(PlainText::ExplainedTitle).data(),
                          static_cast<qsizetype>(PlainWords(PlainText::ExplainedTitle).size())));

    auto* carrierColumn = new QVBoxLayout;
    // The stretch above the carrier block pushes it to the bottom of its cell, beside the foot of
    // the chart.
    carrierColumn->addStretch();
    carrierColumn->addLayout(carriers);

    m_note = new QLabel(this);
    // The note stays hidden until Load gives it a non-empty text.
    m_note->setVisible(false);
    auto* risksColumn = new QVBoxLayout;
    risksColumn->addLayout(risks);
    risksColumn->addWidget(m_note);

    // Row 0 holds the risks and the buttons, row 1 the chart and the carriers, and row 2 the
    // explained picture across both columns. Because row 1 and column 0 stretch, any extra room
    // goes to the chart.
    auto* layout = new QGridLayout;
    layout->addLayout(risksColumn, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(buttons, 0, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(m_chart, 1, 0);
    layout->addLayout(carrierColumn, 1, 1);
    layout->addWidget(m_explained, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    auto* root = new QHBoxLayout(this);
    root->addLayout(layout);

    // On a screen too small for it, the results scroll and the buttons stand beside them.
    root->activate();
    const QSize wanted = sizeHint();
    const QSize available = AvailableClientSize(*this);
    // Either dimension alone is enough to switch to the scrolling layout.
    if (wanted.width() > available.width() || wanted.height() > available.height()) {
        // The buttons are taken out of the grid and the grid out of the root, with both detached
        // from their parents, so they can be put back separately: the grid inside the scrolling
        // pane and the buttons beside it, where they stay visible.
        layout->removeItem(buttons);
        buttons->setParent(nullptr);
        root->removeItem(layout);
        layout->setParent(nullptr);
        QScrollArea* pane = ScrollingPane(layout, this);
        root->addWidget(pane, 1);
        root->addLayout(buttons);
        // The minimum size set from the whole layout gives way to the scrolling one's, and the
        // dialog asks for room for all the results and the scroll bars, as much as fits.
        root->activate();
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        ResizeWithinScreen(*this,
                           sizeHint() - pane->sizeHint() + pane->widget()->sizeHint() + QSize(scrollBar, scrollBar));
    }
}

int CRisksDlg::Run(const RiskResults& results, ReportPatient patient, QString pdfFolder)
{
    // Load runs first, so the dialog shows this patient's results before the prompts run it; Run
    // returns the code that RunDialog gives back.
    Load(results, std::move(patient), std::move(pdfFolder));
    return m_prompts.RunDialog(*this);
}

void CRisksDlg::Load(const RiskResults& results, ReportPatient patient, QString pdfFolder)
{
    // The stored results feed the chart, the explained picture and PreviewInputs. The ten texts
    // are only copies of them.
    m_results = results;
    m_patient = std::move(patient);
    m_pdfFolder = std::move(pdfFolder);
    // The order of these pointers must match the Text enum, because index i fills m_texts[i].
    const std::array<const std::string*, kTextCount> texts = {
        &results.risk10,
        &results.lifetimeRisk,
        &results.risk10Population,
        &results.lifetimeRiskPopulation,
        &results.noBrca,
        &results.noBrcaPopulation,
        &results.brca1,
        &results.brca1Population,
        &results.brca2,
        &results.brca2Population,
    };
    for (int i = 0; i < kTextCount; ++i)
        m_texts[static_cast<std::size_t>(i)]->setText(QString::fromStdString(*texts[static_cast<std::size_t>(i)]));
    const std::string note = ModelDataNote(results.startAge);
    m_note->setText(QString::fromStdString(note));
    // The note's text depends on the start age, and an empty note hides the label.
    m_note->setVisible(!note.empty());
    m_chart->update();
    // A screen reader reads the sentences, not the figures.
    const ExplainedRisk explained = ExplainRisk(results, Voice::Clinician);
    // When the explanation has a message, the description is that message alone; otherwise it is
    // the two risk sentences and the carrier sentence joined by spaces.
    const std::string description = explained.message ? *explained.message
                                                      : explained.risk10.sentence + " " + explained.lifetime.sentence
                                                            + " " + explained.carrierSentence;
    m_explained->setAccessibleDescription(QString::fromStdString(description));
    // Refresh rather than update, because the picture's extent depends on the results and its
    // scroll range has to be worked out again.
    static_cast<DrawingFrame*>(m_explained)->Refresh();
}

ReportInputs CRisksDlg::PreviewInputs() const
{
    return MakeReportInputs(m_results, m_patient);
}

void CRisksDlg::printPreview()
{
    // The preview is a local object run modally over this dialog. The screen class is read afresh
    // on each click, and the PDF folder is set before the preview runs.
    CPrintPreviewDlg preview(PreviewInputs(), CurrentScreenClass(), m_prompts, this);
    preview.SetPdfFolder(m_pdfFolder);
    m_prompts.RunDialog(preview);
}
