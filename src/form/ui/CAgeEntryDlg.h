#pragma once

#include "form/ScreenClass.h"
#include "form/ui/DialogEntries.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// A one-field dialog asking for one age (an IntEntry) of a relative. Built with the stored age,
// which it shows; Value() is the age read by OK, or the stored age when the dialog was closed in
// any other way. An invalid entry on OK is reported and keeps the dialog open with the focus on
// it. Return presses OK and Tab moves the focus.
class CAgeEntryDlg : public QDialog {
    Q_OBJECT
public:
    int Value() const { return m_value; }
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

protected:
    CAgeEntryDlg(const QString& title, const QString& label, int storedAge, ShowMessageFn showMessage,
                 QWidget* parent, int screenClass);

private:
    ShowMessageFn m_showMessage;
    int m_value;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};

// "Age at ovarian cancer", on a relative's ageAtOvarianCancer.
class COvarianAgeDlg : public CAgeEntryDlg {
    Q_OBJECT
public:
    explicit COvarianAgeDlg(int storedAge, ShowMessageFn showMessage, QWidget* parent = nullptr,
                            int screenClass = ScreenClass);
};

// "Age at which second breast affected", on a relative's ageAtSecondBreast.
class CSecondBreastAgeDlg : public CAgeEntryDlg {
    Q_OBJECT
public:
    explicit CSecondBreastAgeDlg(int storedAge, ShowMessageFn showMessage, QWidget* parent = nullptr,
                                 int screenClass = ScreenClass);
};
