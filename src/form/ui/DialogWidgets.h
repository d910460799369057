// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogDescription.h"
#include "form/DialogScreen.h"
#include "form/UserPrompts.h"
#include "form/ui/DialogEntries.h"

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QWidget;

// The DialogScreen of a Qt dialog: each field of the dialog's controller is an entry, a check
// box or a group of buttons (the button with id i is choice i), registered with the labels that
// are enabled and disabled together with it. Messages go to the prompts given, which must
// outlive it; a dialog of choices only, which reports nothing, passes nullptr.
class DialogWidgets : public DialogScreen {
public:
    explicit DialogWidgets(UserPrompts* prompts) : m_prompts(prompts) {}

    void AddEntry(int field, QLineEdit* edit, std::vector<QWidget*> labels = {});
    void AddBox(int field, QAbstractButton* box, std::vector<QWidget*> labels = {});
    void AddGroup(int field, QButtonGroup* group, std::vector<QWidget*> labels = {});
    // Gives every registered field the name the description has for it, and each button of a
    // group its choice's name; call once all fields are registered.
    void NameFields(const DialogDescription& description);
    // The label that shows ShowNote's text, hidden while it is empty.
    void SetNoteLabel(QLabel* note) { m_note = note; }

    // The widget registered for a field, or nullptr when it is of another kind.
    QLineEdit* Entry(int field) const { return At(field).edit; }
    QAbstractButton* Box(int field) const { return At(field).box; }
    QButtonGroup* Group(int field) const { return At(field).group; }

    std::string Text(int field) const override;
    int Choice(int field) const override;
    void ShowText(int field, const std::string& text) override;
    void ShowChoice(int field, int choice) override;
    void SetEnabled(int field, bool enabled) override;
    void FocusField(int field) override;
    void ShowMessage(const std::string& text) override;
    std::optional<bool> AskOkCancel(const std::string& question) override;
    void ShowNote(const std::string& text) override;

private:
    struct Field {
        QLineEdit* edit = nullptr;
        QAbstractButton* box = nullptr;
        QButtonGroup* group = nullptr;
        std::vector<QWidget*> labels;
    };
    Field& At(int field);
    const Field& At(int field) const { return m_fields.at(static_cast<std::size_t>(field)); }

    UserPrompts* m_prompts;
    QLabel* m_note = nullptr;
    std::vector<Field> m_fields;
};
