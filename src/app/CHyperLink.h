// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class DesktopShell;
class Prompts;

// The warning text for a failed link: "Unable to open hyperlink:\n\n" followed by the reason
// for the shell error code (the fixed texts for 0, 2, 3, 5, 8, 11, 26 to 32, else
// "Unknown Error (<code>) occurred.").
QString HyperlinkErrorText(int code);

// A text that opens its target when clicked. Drawn in the link colour, in the visited colour
// once opened, and in the hover colour while the mouse is over it; underlined, with the hand
// cursor and a tool tip showing the target.
class CHyperLink : public QLabel {
    Q_OBJECT
public:
    // The error code reported when the desktop refuses a link: the desktop gives no reason, and
    // a missing registered application is the usual one.
    static constexpr int kDesktopRefusedCode = 31;

    CHyperLink(DesktopShell& shell, Prompts& prompts, QWidget* parent = nullptr);

    // An empty target makes the link open its own text; an empty text shows the target.
    void SetTarget(const QString& target);
    QString Target() const { return m_target.isEmpty() ? text() : m_target; }

    void SetColours(const QColor& link, const QColor& visited, const QColor& hover);
    void SetUnderline(bool underline);
    // When on, the control takes the size of its text, keeping its alignment edge or centre.
    void SetFitToText(bool fit);

    bool Visited() const { return m_visited; }
    bool Hovering() const { return m_hovering; }
    // The colour the text is drawn in now.
    QColor CurrentColour() const;

    // Opens the target; on success marks the link visited, else beeps and warns.
    void Open();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetHovering(bool hovering);
    void UpdateLook();
    void FitToText();

    DesktopShell& m_shell;
    Prompts& m_prompts;
    QString m_target;
    QColor m_linkColour{0, 0, 238};
    QColor m_visitedColour{85, 26, 139};
    QColor m_hoverColour;
    bool m_hovering = false;
    bool m_visited = false;
    bool m_underline = true;
    bool m_fitToText = true;
};
