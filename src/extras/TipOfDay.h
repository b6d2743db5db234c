// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The tip of the day without its window: the tip list read from "TIPOFDAY.TXT", the current
// tip, the text to show, and the two settings "TipNo" and "Show Tips at Startup" (section
// "Options" of the program file's application). The window shows text() and forwards presses.
class TipOfDay {
public:
    explicit TipOfDay(SettingsStore& store);

    // The settings application of the program file ("tamecase", the program file's base name).
    static QString application();
    // The text shown when the tips file is missing.
    static QString missingFileText();
    // The lines of a tips file. A line ends at CR, at CR LF, or at a lone LF; every line is a
    // tip, empty ones included; text after the last line end is a line of its own.
    static QStringList splitLines(const QString& content);

    // The start-up's load of the tip window: when tips are on, reads file (loadTips) and, when
    // it is missing, sets the explaining text. Returns whether the window is to be shown.
    bool loadAtStartup(const QString& file);

    // Appends every line of file to the tip list and shows the next tip; false (and nothing
    // changed) when file is "" or does not exist.
    bool loadTips(const QString& file);
    // Advances "TipNo" by one (back to 1 after the last tip) and shows that tip.
    void showNextTip();
    // Sets the text to the current tip; with no tips the text stays as it is.
    void displayCurrentTip();

    QString text() const { return m_text; }
    int currentTip() const { return m_current; }
    const QStringList& tips() const { return m_tips; }

    // "Show Tips at Startup" read as a number (1 when absent): any non-zero number is yes.
    bool showAtStartup() const;
    // Stores "1" or "0" at once.
    void setShowAtStartup(bool show);

private:
    SettingsStore& m_store;
    QStringList m_tips;
    int m_current = 0;
    QString m_text;
};
