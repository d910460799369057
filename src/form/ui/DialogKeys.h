// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>

class QAbstractButton;
class QDialog;
class QWidget;

// The Return and Tab keys of the relatives dialogs, handled inside each dialog so that they
// behave the same whatever the application does with keys:
//
//   kOneField   Return presses OK; Tab moves the focus (the one-field dialogs: the two age
//               dialogs and the find dialog);
//   kRelatives  Return and Tab both move the focus to the next field, as on the patient form;
//               Return or the space bar on a push button (OK, Cancel) presses it (every other
//               relatives dialog).
//
// Shift+Tab keeps moving the focus backwards. A dialog with these keys carries the property
// kOwnKeysProperty set to true: an application-wide key filter must let the key events of any
// widget whose window() has it pass unchanged, or the keys would be swapped twice.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    enum Mode { kOneField, kRelatives };

    static constexpr const char* kOwnKeysProperty = "corvaneOwnKeys";

    // Installs the keys on dialog and every widget it holds now; ok is the button that the
    // confirming key presses. Call once, after the dialog's widgets are built.
    static void Install(QDialog* dialog, Mode mode, QAbstractButton* ok);

    // True when widget lies in a dialog that handles its own Return and Tab keys.
    static bool HandlesOwnKeys(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogKeys(QDialog* dialog, Mode mode, QAbstractButton* ok);

    QDialog* m_dialog;
    Mode m_mode;
    QAbstractButton* m_ok;
    bool m_forwarding = false;
};

class QButtonGroup;

// The arrow keys in a group of radio buttons select, as everywhere on the desktop: Down and
// Right select the next enabled choice, Up and Left the previous one (wrapping around), and the
// focus follows. Qt alone only moves the focus while no choice is selected yet.
class RadioArrowKeys : public QObject {
    Q_OBJECT
public:
    // Installs the keys on every button group holds now; they live as long as group.
    static void Install(QButtonGroup* group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit RadioArrowKeys(QButtonGroup* group);

    QButtonGroup* m_group;
};
