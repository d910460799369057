/*
 * Builds the about box as a grid. A 48-pixel copy of the application icon spans the three text
 * rows on the left. The name and version, the purpose and the licence line fill the middle column.
 * A default OK button at the top right accepts the dialog. The fixed-size constraint keeps the
 * dialog at its layout's size hint, so it cannot be resized.
 */
#include "app/CAboutDlg.h"

#include "app/AppIcons.h"
#include "evaluation/Version.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Corvane"));
    setWindowIcon(CorvaneIcon());

    auto* icon = new QLabel(this);
    icon->setPixmap(CorvaneIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* name = new QLabel(QStringLiteral("Corvane Version %1").arg(QString::fromStdString(CorvaneVersion())), this);
    auto* purpose = new QLabel(QStringLiteral("Breast cancer risk evaluation"), this);
    auto* license = new QLabel(QStringLiteral("Released under the Apache License, Version 2.0"), this);
    // The object name lets this label be found by name with findChild.
    license->setObjectName(QStringLiteral("license"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(16);
    layout->addWidget(icon, 0, 0, 3, 1);
    layout->addWidget(name, 0, 1);
    layout->addWidget(purpose, 1, 1);
    layout->addWidget(license, 2, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
