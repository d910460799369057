// SPDX-License-Identifier: Apache-2.0
#include "app/KeyFilters.h"

#include "form/ui/DialogKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace {
const char kTranslationProperty[] = "corvaneKeyTranslation";

bool IsReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

int TranslateKey(KeyTranslation translation, int key)
{
    switch (translation) {
    case KeyTranslation::SwapReturnTab:
        if (IsReturn(key))
            return Qt::Key_Tab;
        if (key == Qt::Key_Tab)
            return Qt::Key_Return;
        return key;
    case KeyTranslation::ReturnToTab: return IsReturn(key) ? Qt::Key_Tab : key;
    }
    return key;
}

void SetWindowKeyTranslation(QWidget* window, KeyTranslation translation)
{
    window->setProperty(kTranslationProperty, static_cast<int>(translation));
}

bool CAppKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event == m_delivering || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int typed = keyEvent->key();
    if (widget == nullptr || (!IsReturn(typed) && typed != Qt::Key_Tab))
        return false;
    // The relatives dialogs already give Return and Tab their meaning themselves.
    if (DialogKeys::HandlesOwnKeys(widget))
        return false;
    const Qt::KeyboardModifiers other = keyEvent->modifiers() & ~Qt::KeypadModifier;
    if (other != Qt::NoModifier)
        return false;

    // Only windows that registered a translation take part; standard dialogs keep their keys.
    bool registered = false;
    int key = TranslateKey(KeyTranslation::SwapReturnTab, typed);
    for (QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant own = w->property(kTranslationProperty);
        if (own.isValid()) {
            key = TranslateKey(static_cast<KeyTranslation>(own.toInt()), key);
            registered = true;
        }
    }
    if (!registered || key == typed || (IsReturn(key) && IsReturn(typed)))
        return false;

    const QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : QStringLiteral("\r");
    QKeyEvent translated(keyEvent->type(), key, Qt::NoModifier, text, keyEvent->isAutoRepeat());
    // The translated key may press a button that runs a nested modal dialog, whose keys must
    // still be translated: only this one event is let through untouched.
    QEvent* const outer = m_delivering;
    m_delivering = &translated;
    QCoreApplication::sendEvent(widget, &translated);
    m_delivering = outer;
    return true;
}
