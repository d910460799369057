// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>

class QWidget;

// Return and Tab translation for the program's own entry windows. A key press or release of
// Return, Enter or Tab without modifiers, in a widget that lies in a window registered with
// SetWindowKeyTranslation (the widget itself or one of its parents up to its top-level window),
// passes first through the application's swap (Return <-> Tab), then through the translations
// registered on the way from the widget up to its window. When the key that comes out differs
// from the key typed, the translated key is delivered to the same widget instead; otherwise the
// event goes on untouched. Shift+Tab (Backtab) and keys with Control or Alt are never changed.
//
// Net effect, with the application's filter installed:
//   window with ReturnToTab (the patient form): Return and Tab both move the focus;
//   window with SwapReturnTab: Return moves the focus, Tab acts as Return;
//   every other window keeps the toolkit's keys: in the file, message, print and progress
//   dialogs and the program's other dialogs Return presses the default button, Escape cancels
//   and Tab moves the focus. (The relatives dialogs give Return and Tab their meaning
//   themselves, DialogKeys.)
enum class KeyTranslation { SwapReturnTab, ReturnToTab };

// Key after one translation; keys other than Qt::Key_Return, Qt::Key_Enter and Qt::Key_Tab
// pass unchanged. Enter is treated as Return.
int TranslateKey(KeyTranslation translation, int key);

// Registers a window's own translation, applied after the application's swap, and so makes the
// swap apply within it. The widget keeps one translation; registering again replaces it.
void SetWindowKeyTranslation(QWidget* window, KeyTranslation translation);

// The application's filter; install once on the QApplication with installEventFilter.
class CAppKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent* m_delivering = nullptr; // the translated event being delivered
};
