// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "reports/ScreenClass.h"

#include <QString>

#include <functional>
#include <string>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Shows text without raising the entry's change signals, so a count entry filled by the dialog
// does not start a re-read. A text already equal is left alone.
void FillText(QLineEdit* edit, const QString& text);

// An entry for ages and counts, wide enough for "-99" and a few more digits.
QLineEdit* MakeNumberEdit(QWidget* parent);
// A read-only entry showing a value the dialog does not edit.
QLineEdit* MakeReadOnlyEdit(QWidget* parent);
// A check box whose text stands on the left of the box, as in "Breast  cancer: [x]".
QCheckBox* MakeLeftTextCheck(const QString& text, QWidget* parent);
// The relatives dialogs' last row: one "OK" button at the right of root, which calls the
// dialog's accept() (its own, where it overrides it). Returns the button.
QPushButton* AddOkButtonRow(QDialog* dialog, QBoxLayout* root);

// Sizes a dialog to its layout and applies the arrangement for the screen class: the compact
// one (smaller font, tighter spacing) where the class uses the compact layout, the main one
// otherwise. A dialog that is then larger than the screen scrolls its fields, with the last item
// of root (its row of buttons) below them (ScrollAllButLastItem).
void ArrangeDialog(QDialog* dialog, QLayout* root, ScreenClass screenClass);
