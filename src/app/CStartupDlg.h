// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "reports/ScreenClass.h"

#include <QDialog>

class AppSettings;
class CHyperLink;
class DesktopShell;
class Prompts;
class QCheckBox;
class QPushButton;

// "Corvane": the start-up screen with the version, the picture, the
// title, credit and address blocks, the e-mail link, the "Start from evaluation screen" box and
// the "Help", "Presentation" and "Evaluate" buttons.
//
// "Evaluate" stores the box in "Show screen" (1 when ticked) and accepts; the window's close
// button stores it and rejects; Escape rejects without storing. Return presses the focused button,
// or accepts without storing when the focus is elsewhere. "Help" opens the help page (OpenHelpPage) and "Presentation" the
// fixed document beside the program; a failure is reported in a message box.
class CStartupDlg : public QDialog {
    Q_OBJECT
public:
    enum class Layout { Main, Compact };

    static constexpr const char* kMailAddress = "risk-tool@example.org";
    static constexpr const char* kPresentationDocument = "Program details.ppt";

    // smallFonts selects the 6-point dialog font of the two smallest screen classes.
    CStartupDlg(AppSettings& settings, Prompts& prompts, DesktopShell& shell, Layout layout, bool smallFonts,
                QWidget* parent = nullptr);

    QCheckBox* StartFromEvaluationBox() const { return m_startFromEvaluation; }
    QPushButton* HelpButton() const { return m_help; }
    QPushButton* PresentationButton() const { return m_presentation; }
    QPushButton* EvaluateButton() const { return m_evaluate; }
    CHyperLink* MailLink() const { return m_mail; }

    // The layout at start-up: main for class 0, compact otherwise; small fonts for 3 and 4.
    static Layout StartupLayout(ScreenClass screenClass)
    {
        return screenClass.IsStandard() ? Layout::Main : Layout::Compact;
    }
    static bool UsesSmallFonts(ScreenClass screenClass) { return screenClass.IsSmall(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StoreShowScreen();
    void OpenDocument(const char* fileName, const QString& failure);

    AppSettings& m_settings;
    Prompts& m_prompts;
    DesktopShell& m_shell;
    QCheckBox* m_startFromEvaluation = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_presentation = nullptr;
    QPushButton* m_evaluate = nullptr;
    CHyperLink* m_mail = nullptr;
    bool m_ending = false; // accept or reject in progress: the close is not the close button
};
