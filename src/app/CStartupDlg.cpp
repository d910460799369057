// SPDX-License-Identifier: Apache-2.0
#include "app/CStartupDlg.h"

#include "app/AppIcons.h"
#include "app/AppSettings.h"
#include "app/CBigFontStatic.h"
#include "app/CBitmapStatic.h"
#include "app/CHyperLink.h"
#include "app/DesktopShell.h"
#include "form/ui/Prompts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

namespace {
const char kTitleBlock[] = "Corvane\nBreast cancer risk evaluation\nDeveloped by the Clinical Risk Modelling Group";
const char kAddressBlock[] =
    "Department of Clinical Genetics\nUniversity Teaching Hospital\nHospital Road\nExample City";
} // namespace

CStartupDlg::CStartupDlg(AppSettings& settings, Prompts& prompts, DesktopShell& shell, Layout layout, bool smallFonts,
                         QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompts(prompts), m_shell(shell)
{
    setWindowTitle(QStringLiteral("Corvane"));
    setWindowIcon(CorvaneIcon());
    // The font is set on the dialog before any child exists, so every widget created below
    // inherits the 6-point face unless it sets its own.
    if (smallFonts) {
        QFont f(QStringLiteral("Small Fonts"));
        f.setPointSize(6);
        setFont(f);
    }
    const bool compact = layout == Layout::Compact;
    // Text heights follow the font choice: 16 and 14 with small fonts, 20 and 16 otherwise, for
    // the version and title blocks and for the address block.
    const int bigHeight = smallFonts ? 16 : 20;
    const int addressHeight = smallFonts ? 14 : 16;

    auto* version = new CBigFontStatic(QStringLiteral("Version 6.0.0"), this);
    version->SetFontHeight(bigHeight);

    // The picture is drawn by a callback from the current palette at the fixed size captured here:
    // 240 by 160 in the compact layout, 360 by 240 in the main one.
    const QSize pictureSize = compact ? QSize(240, 160) : QSize(360, 240);
    auto* picture =
        new CBitmapStatic([pictureSize](const QPalette& p) { return DrawStartupPicture(p, pictureSize); }, this);
    picture->setFixedSize(pictureSize);

    auto* title = new CBigFontStatic(QString::fromUtf8(kTitleBlock), this);
    title->SetFontHeight(bigHeight);
    title->setWordWrap(compact);
    auto* address = new CBigFontStatic(QString::fromUtf8(kAddressBlock), this);
    address->SetFontHeight(addressHeight);

    auto* emailLabel = new QLabel(QStringLiteral("email:"), this);
    m_mail = new CHyperLink(shell, prompts, this);
    m_mail->setText(QString::fromLatin1(kMailAddress));
    // The link shows the bare address, while its target is a mailto URL that carries a subject
    // query item.
    QUrl mail(QStringLiteral("mailto:") + QString::fromLatin1(kMailAddress));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Risk evalution program"));
    mail.setQuery(query);
    m_mail->SetTarget(mail.toString());

    m_startFromEvaluation = new QCheckBox(QStringLiteral("Start from evaluation screen"), this);
    // The box is ticked only when the stored value is exactly 1; any other stored value shows it
    // unticked, and StoreShowScreen writes back only 1 or 0.
    m_startFromEvaluation->setChecked(settings.ShowScreen() == 1);
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_presentation = new QPushButton(QStringLiteral("Presentation"), this);
    m_evaluate = new QPushButton(QStringLiteral("Evaluate"), this);
    // Without auto-default, no button becomes the default when it takes the focus; Return is
    // handled by keyPressEvent instead.
    for (QPushButton* b : {m_help, m_presentation, m_evaluate})
        b->setAutoDefault(false);

    // The box is stored before accept, because accept runs through done with m_ending set, and
    // closeEvent then does not store it.
    connect(m_evaluate, &QPushButton::clicked, this, [this] {
        StoreShowScreen();
        accept();
    });
    connect(m_help, &QPushButton::clicked, this, [this] { OpenHelpPage(m_prompts); });
    // The document name is fixed; OpenDocument shows the given text only when the desktop refuses
    // to open it.
    connect(m_presentation, &QPushButton::clicked, this, [this] {
        OpenDocument(
            kPresentationDocument,
            QStringLiteral(
                "Could not start application. This could be because the file is in a different directory or because you don't have PowerPoint"));
    });

    auto* mailRow = new QHBoxLayout;
    mailRow->addWidget(emailLabel);
    mailRow->addWidget(m_mail);
    mailRow->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addSpacing(compact ? 6 : 12);
    texts->addWidget(address);
    texts->addSpacing(compact ? 4 : 8);
    texts->addLayout(mailRow);
    texts->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_startFromEvaluation);
    buttons->addStretch(1);
    buttons->addWidget(m_help);
    buttons->addWidget(m_presentation);
    buttons->addWidget(m_evaluate);

    // The compact layout stacks the picture above the texts. The main layout puts them side by
    // side, and the texts take the extra width through stretch 1.
    auto* main = new QVBoxLayout(this);
    main->addWidget(version, 0, Qt::AlignLeft);
    if (compact) {
        main->addWidget(picture, 0, Qt::AlignHCenter);
        main->addLayout(texts);
    } else {
        auto* middle = new QHBoxLayout;
        middle->addWidget(picture, 0, Qt::AlignTop);
        middle->addSpacing(16);
        middle->addLayout(texts, 1);
        main->addLayout(middle);
    }
    main->addSpacing(8);
    main->addLayout(buttons);
    // The dialog's size follows the layout's size hint and cannot be changed by the user.
    main->setSizeConstraint(QLayout::SetFixedSize);
    // With the focus on Evaluate, a plain Return reaches keyPressEvent and clicks Evaluate.
    m_evaluate->setFocus();
}

// Only a close that does not come from done (the window's close button) stores the box. The base
// closeEvent then rejects, which runs done.
void CStartupDlg::closeEvent(QCloseEvent* event)
{
    if (!m_ending)
        StoreShowScreen();
    QDialog::closeEvent(event);
}

void CStartupDlg::done(int result)
{
    // m_ending is true only for the duration of the base done, so a close event raised inside it
    // is not taken for the close button; it is cleared afterwards so a later close button stores
    // again.
    m_ending = true;
    QDialog::done(result);
    m_ending = false;
}

void CStartupDlg::keyPressEvent(QKeyEvent* event)
{
    // Only Return or Enter with no modifier, or with the keypad modifier alone, is handled here;
    // every other key, Escape included, goes to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // A focused button is clicked, so Return on Help opens help rather than closing the
            // dialog; elsewhere Return accepts without storing the box.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
                button->click();
            else
                accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CStartupDlg::StoreShowScreen()
{
    m_settings.SetShowScreen(m_startFromEvaluation->isChecked() ? 1 : 0);
}

void CStartupDlg::OpenDocument(const char* fileName, const QString& failure)
{
    // The file is looked up in the program's own folder; when OpenUrl returns false, the caller's
    // failure text is shown.
    if (!m_shell.OpenUrl(ProgramDocumentUrl(QString::fromLatin1(fileName))))
        m_prompts.ShowMessage(failure.toStdString());
}
