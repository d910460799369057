// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QDialog>

// "About Corvane": the icon, the program's name and version, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
