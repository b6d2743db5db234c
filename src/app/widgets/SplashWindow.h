// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;

// The splash window: a borderless black window with the program's picture and the running
// total of renamed files. "OK" closes it.
// design: Form3
class SplashWindow : public QDialog {
    Q_OBJECT

public:
    explicit SplashWindow(const QString& fcount, QWidget* parent = nullptr);

    QString count() const;

private:
    QLabel* m_count; // design: fcount
};
