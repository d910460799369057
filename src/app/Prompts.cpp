// SPDX-License-Identifier: Apache-2.0
#include "app/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

// A box opened while a dialog is up goes over that dialog rather than the window behind it; when
// neither exists, the parent is null.
QWidget* QtPrompts::Parent() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

void QtPrompts::ShowMessage(const std::string& text, MessageKind kind)
{
    const QString message = QString::fromStdString(text);
    if (kind == MessageKind::Warning) {
        // Only warnings beep; information is silent.
        QApplication::beep();
        QMessageBox::warning(Parent(), QApplication::applicationDisplayName(), message);
    } else {
        QMessageBox::information(Parent(), QApplication::applicationDisplayName(), message);
    }
}

bool QtPrompts::AskYesNo(const std::string& question)
{
    // No is the default, so Enter alone never answers yes.
    return QMessageBox::question(Parent(), QApplication::applicationDisplayName(), QString::fromStdString(question),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool QtPrompts::AskOkCancel(const std::string& question, const std::string& details)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), QString::fromStdString(question),
                    QMessageBox::Ok | QMessageBox::Cancel, Parent());
    box.setDefaultButton(QMessageBox::Ok);
    // The "Show Details" part appears only when there are details.
    if (!details.empty())
        box.setDetailedText(QString::fromStdString(details));
    return box.exec() == QMessageBox::Ok;
}

SaveChoice QtPrompts::AskSaveChanges(const std::string& documentName)
{
    // Yes saves and No discards; anything else, including Escape or closing the box, cancels.
    const auto answer =
        QMessageBox::warning(Parent(), QApplication::applicationDisplayName(),
                             QStringLiteral("Save changes to %1?").arg(QString::fromStdString(documentName)),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return SaveChoice::Save;
    if (answer == QMessageBox::No)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

int QtPrompts::AskChoice(const std::string& title, const std::string& question, const std::vector<std::string>& choices)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(question),
                    QMessageBox::NoButton, Parent());
    std::vector<QPushButton*> buttons;
    // With more than one choice the last one takes RejectRole and becomes the Escape button: for
    // {"Replace", "Keep", "Cancel"}, Escape gives 2; a single choice is both default and Escape.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const bool last = i + 1 == choices.size();
        buttons.push_back(box.addButton(QString::fromStdString(choices[i]),
                                        last && i > 0 ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (!buttons.empty()) {
        box.setDefaultButton(buttons.front());
        box.setEscapeButton(buttons.back());
    }
    box.exec();
    // The clicked button is mapped back to its position in choices.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    // When no listed button was clicked, the last choice is reported; with no choices this is -1.
    return static_cast<int>(choices.size()) - 1;
}

QString QtPrompts::AskOpenFileName(const QString& filter)
{
    return QFileDialog::getOpenFileName(Parent(), QStringLiteral("Open"), QString(), filter);
}

QString QtPrompts::AskSaveFileName(const QString& suggestedPath, const QString& filter)
{
    QFileDialog dialog(Parent(), QStringLiteral("Save As"), suggestedPath, filter);
    // In AcceptSave mode QFileDialog asks before replacing an existing file unless told not to.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Patient files get ".txt" when typed without one; the risk file is saved as named.
    if (!filter.isEmpty())
        dialog.setDefaultSuffix(QStringLiteral("txt"));
    // A rejected dialog and an empty selection both give an empty name, meaning cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

namespace {
// "PED files (*.ped)" -> "ped"; nothing for a filter without a plain extension.
QString SuffixOf(const QString& filter)
{
    // Only the first "*." counts: in "PED files (*.ped)" the scan starts after it and stops at
    // ')', giving "ped"; "All files (*.*)" yields "*", which is refused below.
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    if (star < 0)
        return QString();
    qsizetype end = star + 2;
    while (end < filter.size() && filter[end] != QLatin1Char(' ') && filter[end] != QLatin1Char(')'))
        ++end;
    const QString suffix = filter.mid(star + 2, end - star - 2);
    return suffix.contains(QLatin1Char('*')) ? QString() : suffix;
}
} // namespace

QString QtPrompts::AskSaveFileNameOfType(const QString& suggestedPath, const QStringList& filters, int& chosenFilter)
{
    QFileDialog dialog(Parent(), QStringLiteral("Save As"), suggestedPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // An out-of-range chosenFilter leaves the dialog's own first filter selected, with no default
    // suffix.
    if (chosenFilter >= 0 && chosenFilter < filters.size()) {
        dialog.selectNameFilter(filters[chosenFilter]);
        dialog.setDefaultSuffix(SuffixOf(filters[chosenFilter]));
    }
    // Switching the type in the dialog switches the suffix added to a bare name; the dialog as
    // context ends the connection with it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // indexOf gives -1 if the chosen filter is not one of filters.
    chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().constFirst();
}

int QtPrompts::RunDialog(QDialog& dialog)
{
    // exec blocks in its own event loop and returns Accepted, Rejected or the code passed to
    // done().
    return dialog.exec();
}
