// SPDX-License-Identifier: Apache-2.0
#include "form/ui/DialogWidgets.h"

#include "form/ui/DialogKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

// Unlike the const overload, which throws std::out_of_range past the end, this one grows the
// vector, so fields can be registered in any order; gaps hold Fields with every pointer null.
DialogWidgets::Field& DialogWidgets::At(int field)
{
    const auto i = static_cast<std::size_t>(field);
    if (i >= m_fields.size())
        m_fields.resize(i + 1);
    return m_fields[i];
}

void DialogWidgets::AddEntry(int field, QLineEdit* edit, std::vector<QWidget*> labels)
{
    // Assigning a whole Field means registering a field again drops any widget of another kind
    // registered for it before.
    At(field) = Field{edit, nullptr, nullptr, std::move(labels)};
}

void DialogWidgets::AddBox(int field, QAbstractButton* box, std::vector<QWidget*> labels)
{
    At(field) = Field{nullptr, box, nullptr, std::move(labels)};
}

void DialogWidgets::AddGroup(int field, QButtonGroup* group, std::vector<QWidget*> labels)
{
    At(field) = Field{nullptr, nullptr, group, std::move(labels)};
    // The arrow keys go on the buttons the group holds now, so the group's buttons must be added
    // before AddGroup.
    RadioArrowKeys::Install(group);
}

void DialogWidgets::NameFields(const DialogDescription& description)
{
    for (const DialogFieldInfo& info : description.fields) {
        // Ids past the registered range are skipped; an unregistered id inside it has an empty
        // Field, so the checks below do nothing for it.
        if (info.id < 0 || static_cast<std::size_t>(info.id) >= m_fields.size())
            continue;
        const Field& f = At(info.id);
        const QString name = QString::fromStdString(info.accessibleName);
        if (f.edit != nullptr)
            f.edit->setAccessibleName(name);
        if (f.box != nullptr)
            f.box->setAccessibleName(name);
        if (f.group != nullptr)
            for (std::size_t c = 0; c < info.choiceNames.size(); ++c)
                if (QAbstractButton* button = f.group->button(static_cast<int>(c)))
                    button->setAccessibleName(QString::fromStdString(info.choiceNames[c]));
    }
}

std::string DialogWidgets::Text(int field) const
{
    // The const At throws std::out_of_range for a field past the registered range; a field that is
    // not an entry reads as an empty string.
    const Field& f = At(field);
    return f.edit != nullptr ? f.edit->text().toStdString() : std::string();
}

int DialogWidgets::Choice(int field) const
{
    const Field& f = At(field);
    // A check box reads 1 or 0; a group gives the id of its checked button, which is -1 while none
    // is checked; any other field reads -1.
    if (f.box != nullptr)
        return f.box->isChecked() ? 1 : 0;
    return f.group != nullptr ? f.group->checkedId() : -1;
}

void DialogWidgets::ShowText(int field, const std::string& text)
{
    if (QLineEdit* edit = At(field).edit)
        FillText(edit, QString::fromStdString(text));
}

void DialogWidgets::ShowChoice(int field, int choice)
{
    const Field& f = At(field);
    if (f.box != nullptr) {
        // Blocking the box's signals keeps a value shown by the controller from looking like a
        // user's change.
        const QSignalBlocker blocker(f.box);
        f.box->setChecked(choice != 0);
        return;
    }
    if (f.group == nullptr)
        return;
    // An id with no button, such as -1, takes the else branch and clears the selection.
    if (QAbstractButton* button = f.group->button(choice)) {
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    } else if (QAbstractButton* checked = f.group->checkedButton()) {
        // An exclusive group never lets its last button go by itself.
        const QSignalBlocker blocker(checked);
        // Exclusivity is switched off only for the one call and restored at once, with the checked
        // button's signals blocked throughout.
        f.group->setExclusive(false);
        checked->setChecked(false);
        f.group->setExclusive(true);
    }
}

void DialogWidgets::SetEnabled(int field, bool enabled)
{
    const Field& f = At(field);
    if (f.edit != nullptr)
        f.edit->setEnabled(enabled);
    if (f.box != nullptr)
        f.box->setEnabled(enabled);
    if (f.group != nullptr)
        for (QAbstractButton* button : f.group->buttons())
            button->setEnabled(enabled);
    // The labels registered with the field are greyed and restored together with its widgets.
    for (QWidget* label : f.labels)
        label->setEnabled(enabled);
}

void DialogWidgets::FocusField(int field)
{
    const Field& f = At(field);
    // Selecting the whole text lets typing replace the value; a group field gets no focus from
    // this call.
    if (f.edit != nullptr) {
        f.edit->setFocus(Qt::OtherFocusReason);
        f.edit->selectAll();
    } else if (f.box != nullptr) {
        f.box->setFocus(Qt::OtherFocusReason);
    }
}

void DialogWidgets::ShowMessage(const std::string& text)
{
    // A dialog made without prompts drops its messages silently.
    if (m_prompts != nullptr)
        m_prompts->ShowMessage(text);
}

std::optional<bool> DialogWidgets::AskOkCancel(const std::string& question)
{
    // Without prompts there is no answer at all, which the caller sees as nullopt rather than as
    // Cancel.
    if (m_prompts == nullptr)
        return std::nullopt;
    return m_prompts->AskOkCancel(question);
}

void DialogWidgets::ShowNote(const std::string& text)
{
    if (m_note == nullptr)
        return;
    m_note->setText(QString::fromStdString(text));
    // An empty text hides the note label, so it takes no room until there is something to show.
    m_note->setVisible(!text.empty());
}
