// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class SettingsStore;

// The numbered guider notes: one short explanation per feature, shown the first time the user
// reaches it and again every time until silenced ("Do Not Show Next Time"). Every caller takes
// the caption and text from here.
namespace GuiderNotes {

constexpr int AdvancedMode = 1; // "Enable &Advanced Options" in the options dialog
constexpr int AutoSerial = 2; // serial naming switched on
constexpr int Mp3Renaming = 3; // MP3 naming switched on
constexpr int JobAssessPane = 4; // the main window's file list clicked
constexpr int LogSizeCheck = 5; // the log size limit switched off
constexpr int Count = 5;

struct Note {
    QString caption;
    QString text; // lines joined by CR LF
};

// The note with this number; an empty note for a number outside 1 to Count.
Note note(int number);

// Whether the user has silenced the note: its key in section "HideTips" holds "1".
bool isHidden(const SettingsStore& store, int number);
// Silences the note for good: stores "1" under its number in section "HideTips".
void hide(SettingsStore& store, int number);
// Brings every note back (deletes the section "HideTips"; no error when it is absent).
void resetAll(SettingsStore& store);

}
