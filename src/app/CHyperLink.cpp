// SPDX-License-Identifier: Apache-2.0
#include "app/CHyperLink.h"

#include "app/DesktopShell.h"
#include "form/ui/Prompts.h"

#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

// The switch picks a fixed reason for each known code, and every other value, negative ones
// included, falls to the default that prints the number itself. For example, code 2 gives "Unable
// to open hyperlink:\n\nThe specified file was not found.", while code 99 gives "Unable to open
// hyperlink:\n\nUnknown Error (99) occurred.".
QString HyperlinkErrorText(int code)
{
    QString reason;
    switch (code) {
    case 0: reason = QStringLiteral("The operating system is out\nof memory or resources."); break;
    case 2: reason = QStringLiteral("The specified file was not found."); break;
    case 3: reason = QStringLiteral("The specified path was not found."); break;
    case 5: reason = QStringLiteral("The operating system denied\naccess to the specified file."); break;
    case 8: reason = QStringLiteral("There was not enough memory to complete the operation."); break;
    case 11: reason = QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."); break;
    case 26: reason = QStringLiteral("A sharing violation occurred. "); break;
    case 27: reason = QStringLiteral("The filename association is\nincomplete or invalid."); break;
    case 28:
        reason = QStringLiteral("The DDE transaction could not\nbe completed because the request timed out.");
        break;
    case 29: reason = QStringLiteral("The DDE transaction failed."); break;
    case 30:
        reason = QStringLiteral("The DDE transaction could not\nbe completed because other DDE transactions\n"
                                "were being processed.");
        break;
    case 31: reason = QStringLiteral("There is no application associated\nwith the given filename extension."); break;
    case 32: reason = QStringLiteral("The specified dynamic-link library was not found."); break;
    default: reason = QStringLiteral("Unknown Error (%1) occurred.").arg(code); break;
    }
    return QStringLiteral("Unable to open hyperlink:\n\n") + reason;
}

// The hover colour is taken from the palette's Highlight role before UpdateLook rewrites
// WindowText. Plain text format shows a target holding markup literally. Tab focus lets the
// keyboard reach the link. UpdateLook at the end applies the colour, underline, tool tip and
// fitted size for the first time.
CHyperLink::CHyperLink(DesktopShell& shell, Prompts& prompts, QWidget* parent)
    : QLabel(parent), m_shell(shell), m_prompts(prompts), m_hoverColour(palette().color(QPalette::Highlight))
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::TabFocus);
    UpdateLook();
}

void CHyperLink::SetTarget(const QString& target)
{
    m_target = target;
    // A text already set is kept, so a label can show a caption different from where it leads;
    // only an empty label takes the target as its text.
    if (text().isEmpty())
        setText(target);
    UpdateLook();
}

void CHyperLink::SetColours(const QColor& link, const QColor& visited, const QColor& hover)
{
    m_linkColour = link;
    m_visitedColour = visited;
    m_hoverColour = hover;
    UpdateLook();
}

void CHyperLink::SetUnderline(bool underline)
{
    m_underline = underline;
    UpdateLook();
}

void CHyperLink::SetFitToText(bool fit)
{
    m_fitToText = fit;
    UpdateLook();
}

// Hovering wins over visited, so a visited link under the mouse still shows the hover colour.
QColor CHyperLink::CurrentColour() const
{
    if (m_hovering)
        return m_hoverColour;
    return m_visited ? m_visitedColour : m_linkColour;
}

void CHyperLink::Open()
{
    // Hovering is cleared first, so the link falls back to its link or visited colour even if no
    // leave event arrives while the desktop opens the target.
    SetHovering(false);
    if (m_shell.OpenUrl(QUrl(Target()))) {
        m_visited = true;
        UpdateLook();
        return;
    }
    // OpenUrl reports only success or failure, so the warning always uses kDesktopRefusedCode, and
    // the link is not marked visited.
    m_prompts.ShowMessage(HyperlinkErrorText(kDesktopRefusedCode).toStdString(), MessageKind::Warning);
}

void CHyperLink::enterEvent(QEnterEvent* event)
{
    SetHovering(true);
    QLabel::enterEvent(event);
}

void CHyperLink::leaveEvent(QEvent* event)
{
    SetHovering(false);
    QLabel::leaveEvent(event);
}

void CHyperLink::focusOutEvent(QFocusEvent* event)
{
    SetHovering(false);
    QLabel::focusOutEvent(event);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the label before release opens nothing, because the release point must
    // lie inside rect().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Open();
    QLabel::mouseReleaseEvent(event);
}

void CHyperLink::SetHovering(bool hovering)
{
    // An unchanged state returns early, so repeated enter, leave and focus events do not reset the
    // palette and font or refit the size each time.
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    UpdateLook();
}

// Colour and font are set before FitToText, because sizeHint depends on the font just set. The
// tool tip shows Target(), which falls back to the text when no target is set.
void CHyperLink::UpdateLook()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, CurrentColour());
    setPalette(p);
    QFont f = font();
    f.setUnderline(m_underline);
    setFont(f);
    setToolTip(Target());
    FitToText();
    update();
}

void CHyperLink::FitToText()
{
    if (!m_fitToText)
        return;
    const QSize fitted = sizeHint();
    const QRect old = geometry();
    int x = old.x();
    int y = old.y();
    const Qt::Alignment a = alignment();
    // Keeps the aligned edge or centre in place. For example, with right alignment, an old x of 10
    // and a width of 100 (right edge 109), and a fitted width of 60, x becomes 109 + 1 - 60 = 50,
    // so the right edge stays at 109. Top and left are kept otherwise.
    if (a & Qt::AlignHCenter)
        x = old.center().x() - fitted.width() / 2;
    else if (a & Qt::AlignRight)
        x = old.right() + 1 - fitted.width();
    if (a & Qt::AlignVCenter)
        y = old.center().y() - fitted.height() / 2;
    setGeometry(x, y, fitted.width(), fitted.height());
    // The fixed size stops a layout from stretching the label back beyond its text.
    setFixedSize(fitted);
}
