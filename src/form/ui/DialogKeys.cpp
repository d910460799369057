// SPDX-License-Identifier: Apache-2.0
#include "form/ui/DialogKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

// The filter is a child of the dialog, so it is deleted together with the dialog and needs no
// other owner.
DialogKeys::DialogKeys(QDialog* dialog, Mode mode, QAbstractButton* ok)
    : QObject(dialog), m_dialog(dialog), m_mode(mode), m_ok(ok)
{
}

void DialogKeys::Install(QDialog* dialog, Mode mode, QAbstractButton* ok)
{
    auto* keys = new DialogKeys(dialog, mode, ok);
    // HandlesOwnKeys looks this property up through a widget's window(), so every widget inside
    // the dialog is recognised, not only the dialog itself.
    dialog->setProperty(kOwnKeysProperty, true);
    // A push button's own default handling must never compete with the keys set here.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // With no default or auto-default button, QDialog's own Return handling has no button to
        // press, and Return reaches only the filter installed below.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Only the dialog and the widgets it holds at this moment get the filter; a widget added later
    // keeps the toolkit's keys.
    dialog->installEventFilter(keys);
    for (QWidget* child : dialog->findChildren<QWidget*>())
        child->installEventFilter(keys);
}

bool DialogKeys::HandlesOwnKeys(const QWidget* widget)
{
    if (widget == nullptr)
        return false;
    const QWidget* window = widget->window();
    return window != nullptr && window->property(kOwnKeysProperty).toBool();
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The Tab sent below passes through this same filter on its way to the focus widget;
    // m_forwarding lets it through untouched, since in kRelatives mode it would otherwise be
    // forwarded again without end.
    if (event->type() != QEvent::KeyPress || m_forwarding)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so Enter on the keypad counts as a plain key; any other modifier,
    // such as Shift on Shift+Tab, leaves the key to the toolkit.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return QObject::eventFilter(watched, event);

    const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool isTab = key->key() == Qt::Key_Tab;
    // In kOneField mode Return confirms and Tab moves the focus; in kRelatives mode nothing
    // confirms and both Return and Tab move the focus.
    const bool confirms = m_mode == kOneField && isReturn;
    const bool movesFocus = m_mode == kOneField ? isTab : isReturn || isTab;

    if (confirms) {
        // Return is consumed even when OK is missing or disabled, so it never reaches the dialog's
        // own handling.
        if (m_ok != nullptr && m_ok->isEnabled())
            m_ok->click();
        return true;
    }
    // In kRelatives mode Return on a focused push button presses it instead of moving on; the
    // event must be aimed at the button itself.
    if (m_mode == kRelatives && isReturn) {
        if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr && button->hasFocus()) {
            button->click();
            return true;
        }
    }
    // Plain Tab in kOneField mode fails this test (it is not Return and the mode is not
    // kRelatives) and goes to the toolkit unchanged; in kRelatives mode both Return and Tab are
    // replaced by a forwarded Tab.
    if (movesFocus && (isReturn || m_mode == kRelatives)) {
        // Moving on is the toolkit's own Tab navigation, so the focus chain is the dialog's.
        QWidget* target = m_dialog->focusWidget() != nullptr ? m_dialog->focusWidget() : m_dialog;
        // The forwarded event carries no modifiers, so it always moves the focus forwards.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        m_forwarding = true;
        QCoreApplication::sendEvent(target, &tab);
        // The flag is cleared once sendEvent returns, because the forwarded event is delivered
        // synchronously.
        m_forwarding = false;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Being a child of the group, the filter is deleted with it.
RadioArrowKeys::RadioArrowKeys(QButtonGroup* group) : QObject(group), m_group(group) {}

void RadioArrowKeys::Install(QButtonGroup* group)
{
    auto* keys = new RadioArrowKeys(group);
    // Only the buttons in the group now get the filter, so buttons must be added to the group
    // before Install.
    for (QAbstractButton* button : group->buttons())
        button->installEventFilter(keys);
}

bool RadioArrowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    default: return false;
    }
    const QList<QAbstractButton*> buttons = m_group->buttons();
    const auto count = static_cast<int>(buttons.size());
    // A watched object that is not one of the group's buttons leaves the key to the toolkit.
    const int from = static_cast<int>(buttons.indexOf(qobject_cast<QAbstractButton*>(watched)));
    if (from < 0)
        return false;
    for (int k = 1; k < count; ++k) {
        // The double modulo keeps the index in range for backward steps: with 4 buttons, from 0
        // and step -1, k = 1 gives ((-1 % 4) + 4) % 4 = 3, the last button. k stops before count,
        // so the watched button itself is never a candidate.
        QAbstractButton* candidate = buttons.at(((from + step * k) % count + count) % count);
        if (!candidate->isEnabled() || !candidate->isVisible())
            continue;
        candidate->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // click() is used instead of setChecked so the group's clicked and toggled signals fire as
        // for a mouse click; an already checked button is not clicked again.
        if (!candidate->isChecked())
            candidate->click();
        return true;
    }
    return true; // the only choice: nowhere else to go
}
