// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

class SettingsStore;

// The six figures of the job summary, computed after a renaming pass, and their texts.
struct JobSummary {
    static constexpr int FigureCount = 6;

    int listed = 0; // n: rows when the preview began
    int selected = 0; // s: rows selected when the preview began
    int renamed = 0; // r: rows the renaming pass renamed (their rename went through)
    float previewSeconds = 0;
    float renameSeconds = 0;

    // "Total files in selected path:" ... "Total processing saved:", index 0 to 5.
    static QString caption(int index);

    // The value text of figure index (0 to 5) in locale.
    QString value(int index, const QLocale& locale = QLocale::system()) const;

    // 100 - r / s x 100; 100 when s is 0 (no row was selected, so nothing was worked on).
    double savedPercent() const;

    // A percentage rounded to two decimals, with at least one digit before the decimal
    // separator and one or two after it: "66.67%", "12.5%", and a whole number as "100.0%".
    static QString percentText(double percent, const QLocale& locale);

    // The shortest decimal text that reads back as the same single-precision number, with the
    // locale's decimal separator and no grouping, followed by " seconds": "0.125 seconds",
    // "2 seconds".
    static QString secondsText(float seconds, const QLocale& locale);

    // Adds renamed to the running total "fcount" of section "Settings" (absent reads as 0)
    // and stores the sum as decimal text. Returns the new total.
    static qint64 addToFileCount(SettingsStore& store, int renamed);
};
