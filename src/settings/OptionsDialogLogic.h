// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/OptionField.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FileSystem;
class Messenger;
class Options;
class SettingsStore;

// Everything the options dialog does besides drawing: its load, the show step, the advanced
// lock, the reactions of the option controls, the two list editors, "Reset Guider Status",
// "Restore &Defaults" and "&Done".
//
// The reactions are added to the Options record by the constructor, so they run whoever sets a
// field: the dialog's controls, the main window's toolbar and start-up, or the rules. Construct
// the logic before the record's dialog values are loaded, so that the load's reactions (guider
// note 5 at start-up, the released toolbar buttons) reach the hooks. The logic must outlive
// every change of the record's fields.
//
// Which controls are enabled follows from the fields alone (see the *Enabled() functions);
// the advanced lock is the only enabled state of its own.
class OptionsDialogLogic {
public:
    // Calls into windows built elsewhere. A hook that is not set does nothing.
    struct Hooks {
        // Shows the guider note with this number (1, 2, 3 or 5) unless the user silenced it;
        // returns when it is closed.
        std::function<void(int number)> showGuiderNote;
        // Register or remove the folder commands; both store "ShellExt".
        std::function<void()> addFolderCommands;
        std::function<void()> removeFolderCommands;
        // Pressed state of the main window's toolbar buttons "mp3", "series" and "hidden".
        std::function<void(bool pressed)> mp3Button;
        std::function<void(bool pressed)> seriesButton;
        std::function<void(bool pressed)> hiddenButton;
        // The main window's pattern box: select its first entry ("*.*"); enable it.
        std::function<void()> selectAllFilesPattern;
        std::function<void(bool enabled)> patternBoxEnabled;
        // The main window's file list lists hidden files exactly when show is true (and
        // recomputes its tool tip).
        std::function<void(bool show)> fileListShowsHidden;
    };

    // Which path of the replace-list editor an entry comes from; each keeps its own flag.
    enum class EntryPath { EnterKey, AddButton };

    // logFile: the job log ("Tamecase.log" in the data folder), whose size the show step reads
    // through fs.
    OptionsDialogLogic(
        Options& options, SettingsStore& store, Messenger& messenger, FileSystem& fs, QString logFile);
    OptionsDialogLogic(const OptionsDialogLogic&) = delete;
    OptionsDialogLogic& operator=(const OptionsDialogLogic&) = delete;

    Hooks& hooks() { return m_hooks; }
    Options& options() { return m_options; }

    // The dialog's load: locks the advanced page and loads the record's dialog values from the
    // store (Options::loadDialogValues), whose reactions run here.
    void load();

    // The show step, at each opening: "fcount", "Show Tips at Startup" into showTips, the
    // log size. The texts are read afterwards with fcountText() and logSizeText().
    void showStep();
    QString fcountText() const { return m_fcountText; }
    QString logSizeText() const { return m_logSizeText; }

    // The size text of the log: kilobytes with the pattern "0###.0" followed by " kb", or
    // "0 kb" when there is no log. locale gives the decimal separator.
    static QString logSizeText(std::optional<qint64> bytes, const QLocale& locale = QLocale::system());

    // Advanced mode: the contents of the "Advanced Options" page (except enableAdvanced) are enabled
    // exactly when this is true. False at every start.
    OptionField<bool> advancedUnlocked { false };
    // enableAdvanced "Enable &Advanced Options": guider note 1, then the question; Yes unlocks.
    void enableAdvanced();

    // Enabled states that follow the option fields.
    bool logStyleEnabled() const; // the logStyle buttons, logSizeLimit, "kb", logRunLimit
    bool mp3FormatEnabled() const; // the MP3 name format frame and its four mp3Templates
    bool photoFormatEnabled() const; // the photo anchors and template
    bool serialExtrasEnabled() const; // field, autoSuggest, restartSerialPerFolder
    bool renameFoldersEnabled() const;
    bool replaceEditorEnabled() const; // the replace list, its entry box and its regex box

    // illegalReplacement lost the focus with text: warns about a character file names may not hold.
    // The text stays as it is.
    void illegalReplacementLeft(const QString& text);

    // The list of the replace entry box's drop-down, and the entry selected at load ("_").
    static QStringList replaceEntryChoices();
    static int replaceEntryDefaultIndex();

    // Enter in the replace entry box or "Add" with the box's text: a new pair or the To of the
    // last one. Returns the text the box shows afterwards ("(Null)" for an empty text, "(Space)"
    // for one space). While the list is read as patterns a From that is no pattern is refused:
    // nothing changes, the box keeps the text and replaceEntryError() says why.
    QString replaceEntry(EntryPath path, const QString& text);
    // Why the last entry was refused: the pattern's error and its position; empty when it was
    // taken. replaceEntryErrorOffset() is the place in the entry's text, in UTF-16 units.
    QString replaceEntryError() const { return m_entryError; }
    qsizetype replaceEntryErrorOffset() const { return m_entryErrorOffset; }
    // The Delete key in the replace list with row (0-based, -1: none) selected.
    void deleteReplaceRow(int row);

    // The entries of capsList in the order the list shows them: sorted, case ignored.
    static QStringList capsDisplayOrder(const QStringList& entries);
    // Enter in capsList with the typed text: added unless it is an entry already ("Exists !") or
    // empty. The caller clears the edit line afterwards.
    void capsEntered(const QString& text);
    // The Delete key in capsList with the selected entry, if any.
    void deleteCapsEntry(const std::optional<QString>& selected);

    // resetGuiderStatus "Reset Guider Status".
    void resetGuiderStatus();
    // restoreDefaults "Restore &Defaults": only the record changes; nothing is stored.
    void restoreDefaults();
    // done "&Done" without hiding the window: folder commands, tips flag, file list,
    // logging settings. Failed writes are passed over.
    void done();

    // The texts the dialog shows.
    static QString illegalCharacterMessage();

private:
    void wireReactions();
    void note(int number);

    Options& m_options;
    SettingsStore& m_store;
    Messenger& m_messenger;
    FileSystem& m_fs;
    QString m_logFile;
    Hooks m_hooks;
    bool m_enterStartsPair = true;
    bool m_addStartsPair = true;
    QString m_entryError;
    qsizetype m_entryErrorOffset = 0;
    QString m_fcountText;
    QString m_logSizeText;
};
