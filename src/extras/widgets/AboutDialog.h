// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

// The about box: program title, version, a one-line description and a legal warning.
// Modal over the main window, whose icon it shows; "OK", Enter or Esc closes it. Stores nothing.
class AboutDialog : public QDialog { // design: frmAbout
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    static QString versionLine(); // "Version 4.0.6"
    static QString description();
    static QString legalWarning();
};
