// SPDX-License-Identifier: Apache-2.0
#include "form/ui/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <iostream>
#include <vector>

// Parenting on the open modal dialog keeps a message raised from inside that dialog above it
// instead of behind it over the main window; with neither, the box has no parent.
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
        // Only warnings beep; information messages are shown silently.
        QApplication::beep();
        QMessageBox::warning(Parent(), QApplication::applicationDisplayName(), message);
    } else {
        QMessageBox::information(Parent(), QApplication::applicationDisplayName(), message);
    }
}

bool QtPrompts::AskYesNo(const std::string& question)
{
    // No is the default button, so Return alone answers No, and every result other than Yes counts
    // as No.
    return QMessageBox::question(Parent(), QApplication::applicationDisplayName(), QString::fromStdString(question),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool QtPrompts::AskOkCancel(const std::string& question, const std::string& details)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), QString::fromStdString(question),
                    QMessageBox::Ok | QMessageBox::Cancel, Parent());
    // OK is the default button; the details, when given, stay behind the box's details button.
    box.setDefaultButton(QMessageBox::Ok);
    if (!details.empty())
        box.setDetailedText(QString::fromStdString(details));
    return box.exec() == QMessageBox::Ok;
}

SaveChoice QtPrompts::AskSaveChanges(const std::string& question)
{
    // Any answer other than Yes or No, including closing the box, counts as Cancel.
    const auto answer =
        QMessageBox::warning(Parent(), QApplication::applicationDisplayName(), QString::fromStdString(question),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return SaveChoice::Save;
    if (answer == QMessageBox::No)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

int QtPrompts::AskChoice(const std::string& title, const std::string& question, const std::vector<std::string>& choices)
{
    // NoButton starts the box empty, so only the given choices appear as buttons.
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(question),
                    QMessageBox::NoButton, Parent());
    std::vector<QPushButton*> buttons;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const bool last = i + 1 == choices.size();
        // Only the last of two or more choices gets the reject role: for {"Replace", "Keep",
        // "Cancel"} the first two accept and "Cancel" rejects, while a single choice accepts.
        buttons.push_back(box.addButton(QString::fromStdString(choices[i]),
                                        last && i > 0 ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (!buttons.empty()) {
        // The first choice answers Return and the last answers Escape, matching the rejecting role
        // given above.
        box.setDefaultButton(buttons.front());
        box.setEscapeButton(buttons.back());
    }
    box.exec();
    // The clicked button is mapped back to its position in choices.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    // With no matching click the last choice is taken; with no choices at all this gives -1.
    return static_cast<int>(choices.size()) - 1;
}

QString QtPrompts::AskOpenFileName(const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(Parent(), title, QString(), filter);
}

QString QtPrompts::AskSaveFileName(const QString& title, const QString& suggestedPath, const QString& filter)
{
    QFileDialog dialog(Parent(), title, suggestedPath, filter);
    // A save dialog confirms before replacing an existing file, because DontConfirmOverwrite is
    // not set here.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Patient files get ".txt" when typed without one; the risk file is saved as named.
    if (!filter.isEmpty())
        dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Cancelling, or accepting with no file selected, gives the empty name that means cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

namespace {
// "PED files (*.ped)" -> "ped"; nothing for a filter without a plain extension.
QString SuffixOf(const QString& filter)
{
    // "All files (*)" has no "*." and gives nothing; "(*.ped *.txt)" gives the first pattern's
    // "ped"; "(*.*)" gives "*", which the last check turns into nothing.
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

QString QtPrompts::AskSaveFileNameOfType(const QString& title, const QString& suggestedPath, const QStringList& filters,
                                         int& chosenFilter)
{
    QFileDialog dialog(Parent(), title, suggestedPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Overwrite is not confirmed here, since the caller refuses some files first and then asks for
    // itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    // An out-of-range chosenFilter leaves the dialog on its first filter with no default suffix
    // until the user picks a type.
    if (chosenFilter >= 0 && chosenFilter < filters.size()) {
        dialog.selectNameFilter(filters[chosenFilter]);
        dialog.setDefaultSuffix(SuffixOf(filters[chosenFilter]));
    }
    // The default suffix follows the file type as the user switches it, so a typed name gets the
    // extension of the type shown.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // chosenFilter becomes -1 when the selected filter is not in filters; on cancel it keeps its
    // value.
    chosenFilter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::AskPdfPath(const QString& suggestedPath)
{
    // No default suffix is set, so the name is taken as typed.
    return QFileDialog::getSaveFileName(Parent(), QObject::tr("Save as PDF"), suggestedPath,
                                        QObject::tr("PDF files (*.pdf)"));
}

bool QtPrompts::ConfirmPrint(QPrinter& printer)
{
    QPrintDialog dialog(&printer, Parent());
    // On acceptance the print dialog has written the chosen device and settings into printer.
    return dialog.exec() == QDialog::Accepted;
}

int QtPrompts::RunDialog(QDialog& dialog)
{
    // The dialog's own parent is used; Parent() plays no part here.
    return dialog.exec();
}

void UnattendedPrompts::ShowMessage(const std::string& text, MessageKind kind)
{
    // Messages never stop the run; only warnings carry the "warning: " prefix.
    std::cerr << "corvane: " << (kind == MessageKind::Warning ? "warning: " : "") << text << std::endl;
}

void UnattendedPrompts::Unanswerable(const std::string& question, const std::string& taken)
{
    std::cerr << "corvane: " << question << "\ncorvane: nobody can answer in a run without a window; taken as " << taken
              << ", and the run stops (exit status " << kUnansweredStatus << ")." << std::endl;
    // Only the first unanswered question schedules the exit; later ones are still written, and
    // m_unanswered stays true for the rest of the run.
    if (!m_unanswered) {
        m_unanswered = true;
        // Ends the run once it is back in its event loop (or as soon as that loop starts).
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(kUnansweredStatus); });
    }
}

bool UnattendedPrompts::AskYesNo(const std::string& question)
{
    // The cancelling answer is returned at once, so the caller carries on until control returns to
    // the event loop.
    Unanswerable(question, "\"No\"");
    return false;
}

bool UnattendedPrompts::AskOkCancel(const std::string& question, const std::string& /*details*/)
{
    Unanswerable(question, "\"Cancel\"");
    return false;
}

SaveChoice UnattendedPrompts::AskSaveChanges(const std::string& question)
{
    Unanswerable(question, "\"Cancel\"");
    return SaveChoice::Cancel;
}

int UnattendedPrompts::AskChoice(const std::string& title, const std::string& question,
                                 const std::vector<std::string>& choices)
{
    // The last choice is taken, as Escape would give in QtPrompts; with no choices the result is
    // -1 and the message says "no answer".
    Unanswerable(title + ": " + question, choices.empty() ? "no answer" : "\"" + choices.back() + "\"");
    return static_cast<int>(choices.size()) - 1;
}

QString UnattendedPrompts::AskOpenFileName(const QString& title, const QString& /*filter*/)
{
    // The empty name returned is the one every caller already treats as cancelled.
    Unanswerable(title.toStdString() + ": which file?", "no file");
    return {};
}

QString UnattendedPrompts::AskSaveFileName(const QString& title, const QString& /*suggestedPath*/,
                                           const QString& /*filter*/)
{
    // No file is chosen, so nothing is written.
    Unanswerable(title.toStdString() + ": which file?", "no file");
    return {};
}

QString UnattendedPrompts::AskSaveFileNameOfType(const QString& title, const QString& /*suggestedPath*/,
                                                 const QStringList& /*filters*/, int& /*chosenFilter*/)
{
    // chosenFilter is left unchanged, as on a cancelled dialog.
    Unanswerable(title.toStdString() + ": which file?", "no file");
    return {};
}

QString UnattendedPrompts::AskPdfPath(const QString& /*suggestedPath*/)
{
    // As with the other file questions, the empty result means cancelled.
    Unanswerable("Which PDF file?", "no file");
    return {};
}

bool UnattendedPrompts::ConfirmPrint(QPrinter& /*printer*/)
{
    // printer is left untouched, as after a cancelled print dialog.
    Unanswerable("Print?", "\"Cancel\"");
    return false;
}
