#pragma once

#include <QString>

#include <functional>
#include <string>

class QCheckBox;
class QDialog;
class QLayout;
class QLineEdit;
class QWidget;

// Shows one message to the user in a box with a single OK button and returns when it is closed.
using ShowMessageFn = std::function<void(const std::string&)>;

// Reads a dialog's entries, one call per entry in the dialog's fixed order, into their stored
// values. The first entry that is not valid is reported through the message function, gets the
// focus with its text selected, and stops the reading: that value and every value after it keep
// what they held. A widget never decides validity itself; the parsers of the entry kinds do.
class DialogEntryReader {
public:
    explicit DialogEntryReader(const ShowMessageFn& showMessage) : m_showMessage(showMessage) {}

    // An IntEntry: a whole number, "u" (0) or "?" (-99).
    void ReadIntEntry(QLineEdit* edit, int& value);
    // A count entry: a plain whole number without a range check.
    void ReadCount(QLineEdit* edit, int& value);
    // A check box: 1 when ticked, else 0. Never fails, but is skipped after a failure.
    void ReadCheck(const QCheckBox* box, int& value);

    bool Ok() const { return m_ok; }

private:
    void Fail(QLineEdit* edit, const std::string& message);

    const ShowMessageFn& m_showMessage;
    bool m_ok = true;
};

// Filling shows a stored value without raising the entry's change signals, so a count entry
// filled by the dialog does not start a re-read. A text already equal is left alone.
void FillIntEntry(QLineEdit* edit, int value);
void FillCount(QLineEdit* edit, int value);
void FillCheck(QCheckBox* box, int value);
void FillText(QLineEdit* edit, const QString& text);

// An entry for ages and counts, wide enough for "-99" and a few more digits.
QLineEdit* MakeNumberEdit(QWidget* parent);
// A read-only entry showing a value the dialog does not edit.
QLineEdit* MakeReadOnlyEdit(QWidget* parent);
// A check box whose text stands on the left of the box, as in "Breast  cancer: [x]".
QCheckBox* MakeLeftTextCheck(const QString& text, QWidget* parent);

// Sizes a dialog to its layout and applies the arrangement for the screen class: the main one
// for classes 0, 2 and 4; the compact one (smaller font, tighter spacing) for classes 1 and 3.
void ArrangeDialog(QDialog* dialog, QLayout* root, int screenClass);
