// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class SettingsStore;

// A guider note: the frame "More Info" with the read-only text, "OK", "Do Not Show Next Time",
// "Tip #" and the note's number. A fixed tool window, modal, centred, not in the task bar.
// "OK" with the box ticked silences the note (section "HideTips"); closing it by its title
// bar (or Esc) stores nothing. Loaded for one showing.
class GuiderNoteDialog : public QDialog { // design: frmInfo
    Q_OBJECT

public:
    GuiderNoteDialog(SettingsStore& store, const QString& caption, const QString& text, int number,
        QWidget* parent = nullptr);

private:
    void ok();

    SettingsStore& m_store;
    QPlainTextEdit* m_noteText = nullptr; // design: Text1
    QCheckBox* m_silenceBox = nullptr; // design: chkNoNext
    QLabel* m_noteTitle = nullptr; // design: lbltip
};

// Shows the note modally unless the user has silenced it, and returns when it is closed.
void showGuiderNote(
    SettingsStore& store, const QString& caption, const QString& text, int number, QWidget* parent = nullptr);
// The same for the note with this number of the program's table (GuiderNotes).
void showGuiderNote(SettingsStore& store, int number, QWidget* parent = nullptr);
