#pragma once

#include <QObject>

class QWidget;

// Return and Tab translation. Every key press and release of Return, Enter or Tab without
// modifiers passes first through the application's filter (Return <-> Tab), then through the
// filters registered on the windows from the focused widget up to its top-level window. When
// the key that comes out differs from the key typed, the translated key is delivered to the
// same widget instead; otherwise the event goes on untouched. Shift+Tab (Backtab) and keys with
// Control or Alt are never changed.
//
// Net effect, with the application's filter installed:
//   window with ReturnToTab (the patient form): Return and Tab both move the focus;
//   window with SwapReturnTab (one-field dialogs): Return confirms, Tab moves the focus;
//   any other window: Return moves the focus, Tab acts as Return (presses the focused push
//   button, else the default button).
enum class KeyTranslation { SwapReturnTab, ReturnToTab };

// Key after one translation; keys other than Qt::Key_Return, Qt::Key_Enter and Qt::Key_Tab
// pass unchanged. Enter is treated as Return.
int TranslateKey(KeyTranslation translation, int key);

// Registers a window's own translation, applied after the application's. The widget keeps
// one translation; registering again replaces it.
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
