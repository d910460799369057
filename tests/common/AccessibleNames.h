// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QAccessible>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

// What a screen reader hears for every widget of window that Tab can reach, as the platform's
// accessibility bridge (AT-SPI on Linux) reads it from Qt's accessibility interfaces.
struct AccessibleNameWalk {
    QMap<QString, QString> names; // name -> the widget it named first
    QStringList faults;           // widgets with an empty name or with a name already taken
    int walked = 0;
};

inline AccessibleNameWalk WalkAccessibleNames(QWidget& window)
{
    AccessibleNameWalk walk;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0 || w->window() != &window)
            continue;
        // The parts of composite widgets (a table's viewport, a line edit's clear button) are
        // reached through their owner.
        if (w->focusProxy() != nullptr)
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        const QString name = accessible != nullptr ? accessible->text(QAccessible::Name).trimmed() : QString();
        const QString what =
            QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        ++walk.walked;
        if (name.isEmpty())
            walk.faults << what + QStringLiteral(" has no name");
        else if (walk.names.contains(name))
            walk.faults << what + QStringLiteral(" is named \"") + name + QStringLiteral("\" like ")
                               + walk.names.value(name);
        else
            walk.names.insert(name, what);
    }
    return walk;
}
