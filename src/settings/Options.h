// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/OptionField.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class SettingsStore;

// One (From, To) pair of the replace list, as the list holds it: "(Space)" and "(Null)"
// stay tokens here and are turned into text by the rule that applies the pair.
struct ReplacePair {
    QString from;
    QString to;
    bool operator==(const ReplacePair&) const = default;
};

// The log style of a limited log: which of the dialog's three exclusive option buttons is
// selected, if any. The numbers are the ones "Logstyle" stores while the limit is on.
enum class LogStyle {
    None = 1, // no button selected
    PurgeBySize = 2, // "Append but purge if size is more than"
    KeepLastJob = 3, // "Keep only last job's log"
    PurgeByRuns = 4, // "Purge after          operations"
};

// The order of the job list, and so of the serial numbers: the choice "Order files by". The
// numbers are the choice's values, which "Order" stores.
enum class FileOrder {
    Listed = 0, // "Name, as listed": the listing order
    Natural = 1, // "Name, numbers by value"
    Modified = 2, // "Date modified"
    Taken = 3, // "Date taken"
    Size = 4, // "Size"
};

// Every user option, one field per option of the options dialog. Flags are on or off, choices
// are button indexes (-1: none selected), text fields hold what was typed. One record lives
// for the whole run; every part reads a field when it needs it.
//
// Each field's control, values, stored key, command-line flag and log line are its row in
// the option table (settings/OptionTable.h). A new record holds the table's form values;
// loadDialogValues() and applyStartupValues() bring it to the start-up values the program
// runs with. The reactions that need no window (logging, recursion, prefix and suffix texts)
// are wired here; windows add their own with onChange().
class Options {
public:
    using Flag = OptionField<bool>;
    using Choice = OptionField<int>;
    using Text = OptionField<QString>;
    using Style = OptionField<LogStyle>;

    explicit Options(SettingsStore* store = nullptr);
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // The options dialog's load: the logging fields from the store, then the table's
    // dialog-load column (the lists, silentMode, replaceIllegal, autoSuggest, ...).
    void loadDialogValues();

    // The table's start-up column: the options the main window forces at every start.
    void applyStartupValues();

    // Both of the above, in start-up order: the values every run (and the CLI) starts from.
    void loadStartupValues();

    static QStringList defaultCapsList();
    static std::vector<ReplacePair> defaultReplaceList();
    static QStringList fieldChoices(); // "Exact", " 2" ... " 10"

    // A flag as the settings store holds it: on when the text's leading number is 1, so that
    // any other number stored by hand reads as off; written "1" or "0".
    static bool storedFlag(const QString& stored);
    static QString storedFlagText(bool on);

    // General
    Flag folderCommands;
    Flag allowUndo;
    Flag renameFolders;
    Flag recurse;
    Flag silentMode;
    Flag showTips;
    Flag includeHidden;

    // Simple
    Choice nameCase;
    Flag capsAfter;
    OptionField<QStringList> capsList;
    Choice extensionCase;

    // Advanced: general
    Flag removeDigits;
    Flag removeExtraSpaces;
    Flag stripLeadingSpaces;
    Flag replaceIllegal;
    Text illegalReplacement;
    Flag stripPrefix;
    Text stripPrefixCount;
    Flag stripSuffix;
    Text stripSuffixCount;
    Flag replaceEnabled;
    OptionField<std::vector<ReplacePair>> replaceList;
    Flag replaceRegex; // each From of replaceList is a regular expression (settings/ReplacePattern.h)

    // Advanced: MP3
    Flag mp3Naming;
    std::array<Text, 4> mp3Templates;
    Flag readId3v2; // also read ID3v2 tags
    Flag audioTags; // also name the other common audio formats from their tags

    // Advanced: photos
    Flag photoNaming; // name pictures from the date they were taken
    Text photoTemplate;

    // Advanced: serial
    Flag serialNaming;
    Flag autoSuggest;
    OptionField<int> suggestScope;
    Flag restartSerialPerFolder;
    Text serialStart;
    Text serialStep;
    Text fieldWidth; // "Exact", a width from fieldChoices(), or typed text
    Flag prefixEnabled;
    Text prefixText;
    Flag suffixEnabled;
    Text suffixText;
    Choice fileOrder; // a FileOrder
    Flag reverseOrder;

    // Logging
    Flag logging;
    Flag limitLogSize;
    Style logStyle;
    Text logSizeLimit;
    Text logRunLimit;

private:
    void wireReactions();

    SettingsStore* m_store;
};
