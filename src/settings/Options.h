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

// Every user option, one field per control of the options dialog, named like the control.
// Flags are 0 or 1, choices are button indexes (-1: none selected), text fields hold what
// was typed. One record lives for the whole run; every part reads a field when it needs it.
//
// A new record holds the dialog's form values. loadDialogValues() and applyStartupValues()
// bring it to the start-up values the program runs with. The reactions that need no window
// (logging, recursion, prefix and suffix texts, the log-style group) are wired here; windows
// add their own with onChange().
class Options {
public:
    using Flag = OptionField<int>;
    using Choice = OptionField<int>;
    using Text = OptionField<QString>;

    explicit Options(SettingsStore* store = nullptr);
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // The options dialog's load: logging fields from the store, the lists, and the values
    // the dialog sets (silentMode, replaceIllegal, autoSuggest, capsAfter, suggestScope, field...).
    void loadDialogValues();

    // The options the main window forces at every start.
    void applyStartupValues();

    // Both of the above, in start-up order: the values every run (and the CLI) starts from.
    void loadStartupValues();

    static QStringList defaultCapsList();
    static std::vector<ReplacePair> defaultReplaceList();
    static QStringList fieldChoices(); // "Exact", " 2" ... " 10"

    // General
    Flag folderCommands { 0 };
    Flag allowUndo { 0 };
    Flag renameFolders { 0 };
    Flag recurse { 0 };
    Flag silentMode { 0 };
    Flag showTips { 0 };
    Flag includeHidden { 0 };

    // Simple
    Choice nameCase { -1 };
    Flag capsAfter { 0 };
    OptionField<QStringList> capsList;
    Choice extensionCase { -1 };

    // Advanced: general
    Flag removeDigits { 0 };
    Flag removeExtraSpaces { 0 };
    Flag stripLeadingSpaces { 0 };
    Flag replaceIllegal { 0 };
    Text illegalReplacement { QStringLiteral("-") };
    Flag stripPrefix { 0 };
    Text stripPrefixCount { QStringLiteral("1") };
    Flag stripSuffix { 0 };
    Text stripSuffixCount { QStringLiteral("1") };
    Flag replaceEnabled { 0 };
    OptionField<std::vector<ReplacePair>> replaceList;

    // Advanced: MP3
    Flag mp3Naming { 0 };
    std::array<Text, 4> mp3Templates;
    Flag readId3v2 { 0 }; // also read ID3v2 tags; stored as "ID3v2" in "Settings"

    // Advanced: serial
    Flag serialNaming { 0 };
    Flag autoSuggest { 0 };
    OptionField<int> suggestScope { 2 };
    Flag restartSerialPerFolder { 0 };
    Text serialStart { QStringLiteral("1") };
    Text serialStep { QStringLiteral("1") };
    Text fieldWidth; // "Exact", a width from fieldChoices(), or typed text
    Flag prefixEnabled { 0 };
    Text prefixText { QStringLiteral("File") };
    Flag suffixEnabled { 0 };
    Text suffixText;

    // Logging
    Flag logging { 0 };
    Flag limitLogSize { 0 };
    Flag logPurgeBySize { 0 }; // the three log styles form one group: setting one clears the others
    Flag logKeepLastJob { 0 };
    Flag logPurgeByRuns { 0 };
    Text logSizeLimit;
    Text logRunLimit;

private:
    void wireReactions();

    SettingsStore* m_store;
};
