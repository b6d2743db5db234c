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
    // the dialog sets (chkSilent, chkIllegal, chkSuggest, chkCapAfter, sldScope, field...).
    void loadDialogValues();

    // The options the main window forces at every start.
    void applyStartupValues();

    // Both of the above, in start-up order: the values every run (and the CLI) starts from.
    void loadStartupValues();

    static QStringList defaultCapsList();
    static std::vector<ReplacePair> defaultReplaceList();
    static QStringList fieldChoices(); // "Exact", " 2" ... " 10"

    // General
    Flag chkShell { 0 };
    Flag chkBackup { 0 };
    Flag chkDirs { 0 };
    Flag chksubdir { 0 };
    Flag chkSilent { 0 };
    Flag chkShowTip { 0 };
    Flag Check2 { 0 };

    // Simple
    Choice optcase { -1 };
    Flag chkCapAfter { 0 };
    OptionField<QStringList> cmbCaps;
    Choice Option1 { -1 };

    // Advanced: general
    Flag chkNoDigits { 0 };
    Flag extraspc { 0 };
    Flag chklead { 0 };
    Flag chkIllegal { 0 };
    Text txtIllegal { QStringLiteral("-") };
    Flag chkNoPrefix { 0 };
    Text txtNoPrefix { QStringLiteral("1") };
    Flag chkNoSuffix { 0 };
    Text txtNoSuffix { QStringLiteral("1") };
    Flag chkreplace { 0 };
    OptionField<std::vector<ReplacePair>> ReplaceList;

    // Advanced: MP3
    Flag chkMP3 { 0 };
    std::array<Text, 4> txtMP3fmt;
    Flag chkID3v2 { 0 }; // also read ID3v2 tags; stored as "ID3v2" in "Settings"

    // Advanced: serial
    Flag chkSerial { 0 };
    Flag chkSuggest { 0 };
    OptionField<int> sldScope { 2 };
    Flag chkRestart { 0 };
    Text txtStart { QStringLiteral("1") };
    Text txtStep { QStringLiteral("1") };
    Text field; // "Exact", a width from fieldChoices(), or typed text
    Flag chkPrefix { 0 };
    Text txtPrefix { QStringLiteral("File") };
    Flag chkSuffix { 0 };
    Text txtSuffix;

    // Logging
    Flag chkLog { 0 };
    Flag chkLimit { 0 };
    Flag Option2 { 0 }; // the three log styles form one group: setting one clears the others
    Flag Option3 { 0 };
    Flag Option4 { 0 };
    Text Text1;
    Text Text4;

private:
    void wireReactions();

    SettingsStore* m_store;
};
