// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OptionTable.h"

#include <algorithm>
#include <type_traits>

namespace {

// Lets a row's logLines give either one log line or none. lineIf(true, text) returns a list
// holding only text, and lineIf(false, text) returns an empty list, so an option that is off adds
// nothing to the log. The text is built by the caller even when on is false.
QStringList lineIf(bool on, const QString& text)
{
    // The braces build a one-element QStringList. The empty QStringList() is what log readers get
    // for an option that is off.
    return on ? QStringList { text } : QStringList();
}

// Builds every OptionRow once, in the order they are listed. That order is the order
// apply(options, moment) visits the rows, so a row's reactions run before those of the rows below
// it. Each row names its field of Options by a pointer to member, and row() finds rows by
// comparing that pointer. A field listed twice would only ever be found at its first row.
std::vector<OptionRow> makeRows()
{
    using H = HelpSection;
    // Each row uses designated initializers. C++ requires the designators in the order OptionRow
    // declares its members, so a new member has to be written at its declared place. A member a
    // row leaves out, such as startup or dialogLoad, gets the default that OptionRow gives it.
    // Such a moment is skipped by apply() unless that default holds an OptionValue or
    // ReactionRunsOnce.
    return {
        { .name = "extensionCase",
            .objectName = "Option1",
            .kind = OptionKind::Choice,
            .field = &Options::extensionCase,
            .caption = "File Extention Type",
            .parts = { { "Option1_0", "All Small", "'myfile.TXT' becomes 'myfile.txt'", 0 },
                { "Option1_1", "All Capital", "'myfile.txt' becomes 'myfile.TXT'", 1 },
                { "Option1_2", "Leave as is", nullptr, 2 } },
            .form = -1,
            .startup = 0,
            .defaults = 0,
            .flags = { { { "ext", "lower|upper|keep", H::Rules, 2, "extension case (default lower)", 39 },
                FlagValue::Choice } } },
        { .name = "nameCase",
            .objectName = "optcase",
            .kind = OptionKind::Choice,
            .field = &Options::nameCase,
            .caption = "Filename Case",
            .parts = { { "optcase0", "Capitalize Each Word", nullptr, 0 },
                { "optcase1", "Capitalize first word only", nullptr, 1 },
                { "optcase2", "ALL CAPS", nullptr, 2 }, { "optcase3", "de-capitalize only", nullptr, 3 },
                { "optcase4", "Leave as is", nullptr, 4 } },
            .form = -1,
            .startup = 0,
            .defaults = 0,
            .flags
            = { { { "case", "each|first|upper|lower|keep", H::Rules, 1, "name case (default each)", 39 },
                FlagValue::Choice } } },
        { .name = "capsAfter",
            .objectName = "chkCapAfter",
            .kind = OptionKind::Flag,
            .field = &Options::capsAfter,
            .caption = "Capitalize any charecter after",
            .form = false,
            .dialogLoad = true,
            .defaults = true,
            .flags = { { { "no-cap-after", nullptr, H::Rules, 4, "no capitals after separators" },
                FlagValue::TurnsOff } } },
        { .name = "capsList",
            .objectName = "cmbCaps",
            .kind = OptionKind::TextList,
            .field = &Options::capsList,
            .form = QStringList(),
            .dialogLoad = Options::defaultCapsList(),
            .flags = { { { "cap-after", "CHARS", H::Rules, 3,
                             "capital after each of CHARS (default: on, default list)" },
                FlagValue::Characters, &Options::capsAfter } } },
        { .name = "includeHidden",
            .objectName = "Check2",
            .kind = OptionKind::Flag,
            .field = &Options::includeHidden,
            .caption = "Include Hidden Files",
            .tip = "Include Hidden Files for Modification",
            .form = false,
            .defaults = false,
            .flags
            = { { { "hidden", nullptr, H::Listing, 2, "include hidden files" }, FlagValue::TurnsOn } } },
        // Start-up: "ShellExt" or the first-run question (Startup); written when the folder
        // commands are added or removed (FolderCommands).
        { .name = "folderCommands",
            .objectName = "chkShell",
            .kind = OptionKind::Flag,
            .field = &Options::folderCommands,
            .caption = "Enable Shell Extensions",
            .tip = "Enable Shell Extension feature",
            .form = false,
            .defaults = true,
            .storage = OptionStorage::ByHand,
            .storedKey = "ShellExt" },
        { .name = "allowUndo",
            .objectName = "chkBackup",
            .kind = OptionKind::Flag,
            .field = &Options::allowUndo,
            .caption = "Allow Last Job Undo",
            .tip = "Allows you to perform a complete UNDO of the last rename job you did",
            .form = false,
            .startup = true,
            .defaults = true,
            .flags = { { { "no-undo", nullptr, H::Job, 3,
                             "write no undo journal (the last job's journal is deleted)" },
                FlagValue::TurnsOff } } },
        { .name = "silentMode",
            .objectName = "chkSilent",
            .kind = OptionKind::Flag,
            .field = &Options::silentMode,
            .caption = "Silent Mode",
            .tip = "Does not disturb user on most of the errors",
            .form = false,
            .dialogLoad = true,
            .defaults = true },
        // Read again at each opening of the dialog and written by "&Done" (OptionsDialogLogic),
        // under the program file's own name, section "Options".
        { .name = "showTips",
            .objectName = "chkShowTip",
            .kind = OptionKind::Flag,
            .field = &Options::showTips,
            .caption = "Show Tips on startup",
            .form = false,
            .storage = OptionStorage::ByHand,
            .storedKey = "Show Tips at Startup" },
        { .name = "removeDigits",
            .objectName = "chkNoDigits",
            .kind = OptionKind::Flag,
            .field = &Options::removeDigits,
            .caption = "Remove any digits",
            .tip = "'08Helpme2.txt' becomes 'Helpme.txt'",
            .form = false,
            .startup = false,
            .defaults = false,
            .flags = { { { "no-digits", nullptr, H::Rules, 5, "remove digits" }, FlagValue::TurnsOn } },
            .logLines =
                [](const Options& o) {
                    // Reads the flag through the field's call operator, which returns its current
                    // value. The log line appears only while digit removal is on.
                    return lineIf(o.removeDigits(), QStringLiteral("All digits were removed "));
                } },
        { .name = "replaceEnabled",
            .objectName = "chkreplace",
            .kind = OptionKind::Flag,
            .field = &Options::replaceEnabled,
            .caption = "Enable Replace",
            .tip = "'This_is_cool.doc' becomes 'This is cool.doc'",
            .form = false,
            .startup = false,
            .defaults = false,
            .logLines =
                [](const Options& o) {
                    // Collects one log line per replace pair, so the replace row can report any
                    // number of lines.
                    QStringList texts;
                    // With replacing off, no line is written even when the list holds pairs. With
                    // replacing on and an empty list, the result is still empty. Two pairs, "_" to
                    // " " and "-" to " ", give two lines in the list's order.
                    if (o.replaceEnabled())
                        for (const ReplacePair& pair : o.replaceList())
                            texts << QStringLiteral("All occurrenced of '") + pair.from
                                    + QStringLiteral("' were replaced by '") + pair.to + u'\'';
                    // The list is returned by value. Its size equals the number of pairs while
                    // replacing is on, and is zero otherwise.
                    return texts;
                } },
        // Both flags gather into one step after all others (OptionFlagReading::finish).
        { .name = "replaceList",
            .objectName = "ListView1",
            .kind = OptionKind::PairList,
            .field = &Options::replaceList,
            .form = std::vector<ReplacePair>(),
            .dialogLoad = Options::defaultReplaceList(),
            .flags = { { { "replace", "FROM=TO", H::Rules, 6,
                             "replace FROM by TO; repeatable; the pairs replace the default\n"
                             "list (\"(Space)\" and \"(Null)\" stand for a space and nothing)" },
                           FlagValue::ReplacePair },
                { { "replace-defaults", nullptr, H::Rules, 7,
                      "replace with the default list (pairs given follow it)" },
                    FlagValue::ReplaceDefaults } } },
        // Stored as soon as it changes; tamecase-cli starts from the stored value too.
        { .name = "replaceRegex",
            .objectName = "chkRegex",
            .kind = OptionKind::Flag,
            .field = &Options::replaceRegex,
            .caption = "Use regular expressions",
            .tip = "With this, each From is a regular expression and \\1 to \\9 in its To put back what "
                   "its groups matched (\\0 the whole match).",
            .form = false,
            .storage = OptionStorage::Flag,
            .storedKey = "Regex",
            .flags = { { { "regex", nullptr, H::Rules, 7,
                             "read each FROM of the replace list as a regular expression: \\1 to \\9\n"
                             "in TO put back its groups, \\0 the whole match, and \"\\=\" in FROM is\n"
                             "a literal \"=\". For example, \"Artist - Title\" to \"Title - Artist\":\n"
                             "  --regex --replace '^(.+?) - (.+)$=\\2 - \\1'\n"
                             "and a trailing \"(1)\" removed:\n"
                             "  --regex --replace ' ?\\(1\\)$=(Null)'" },
                FlagValue::TurnsOn } },
            .logLines =
                [](const Options& o) {
                    // Both conditions are needed. A regex flag that stays stored while replacing
                    // is off adds no line, because then no replacement ran.
                    return lineIf(o.replaceEnabled() && o.replaceRegex(),
                        QStringLiteral("Replace list read as regular expressions"));
                } },
        { .name = "removeExtraSpaces",
            .objectName = "extraspc",
            .kind = OptionKind::Flag,
            .field = &Options::removeExtraSpaces,
            .caption = "Remove Extra Spaces",
            .tip = "'letter      to     mom.rtf' becomes 'letter to mom.rtf'",
            .form = false,
            .defaults = false,
            .flags = { { { "extra-spaces", nullptr, H::Rules, 12, "shrink runs of spaces to one" },
                FlagValue::TurnsOn } },
            .logLines =
                [](const Options& o) {
                    // One line only while extra-space removal is on. The setting's wording is
                    // logged, not the names it changed.
                    return lineIf(o.removeExtraSpaces(), QStringLiteral("All extra spaces were removed"));
                } },
        { .name = "stripLeadingSpaces",
            .objectName = "chklead",
            .kind = OptionKind::Flag,
            .field = &Options::stripLeadingSpaces,
            .caption = "Strip Leading Space(s)",
            .form = false,
            .defaults = false,
            .flags
            = { { { "lead-spaces", nullptr, H::Rules, 13, "strip leading spaces" }, FlagValue::TurnsOn } },
            .logLines =
                [](const Options& o) {
                    // Like the other flag rows: one fixed line when the option is on, otherwise
                    // nothing.
                    return lineIf(o.stripLeadingSpaces(), QStringLiteral("All leading spaces were stripped"));
                } },
        { .name = "replaceIllegal",
            .objectName = "chkIllegal",
            .kind = OptionKind::Flag,
            .field = &Options::replaceIllegal,
            .caption = "Replace illegal char with",
            .form = false,
            .dialogLoad = true,
            .defaults = true,
            .flags = { { { "keep-illegal-names", nullptr, H::Rules, 15,
                             "keep the old name when a new one holds an illegal character" },
                FlagValue::TurnsOff } } },
        { .name = "illegalReplacement",
            .objectName = "txtIllegal",
            .kind = OptionKind::Text,
            .field = &Options::illegalReplacement,
            .form = QStringLiteral("-"),
            .defaults = QStringLiteral("-"),
            .flags = { { { "illegal", "CHAR", H::Rules, 14,
                             "replacement of illegal characters (empty: remove them)" },
                FlagValue::IllegalReplacement } } },
        { .name = "renameFolders",
            .objectName = "chkDirs",
            .kind = OptionKind::Flag,
            .field = &Options::renameFolders,
            .caption = "Rename Dir Names",
            .tip = "Renames Directory Names Too",
            .form = false,
            .defaults = false,
            .flags = { { { "dirs", nullptr, H::Listing, 3, "rename the folder's sub-folders too" },
                FlagValue::TurnsOn } } },
        // Start-up: 1 when the desktop program's second argument is "/r" (Startup).
        { .name = "recurse",
            .objectName = "chksubdir",
            .kind = OptionKind::Flag,
            .field = &Options::recurse,
            .caption = "Recurs Sub-Directories",
            .tip = "Search in Sub-Directories too",
            .form = false,
            .defaults = false,
            .flags = { { { "r,recursive", nullptr, H::Listing, 1,
                             "include every sub-folder (pattern \"*.*\"; --dirs is ignored)" },
                FlagValue::TurnsOn } } },
        // The logging rows are loaded by Options::loadDialogValues and stored by
        // OptionsDialogLogic::done: "Logstyle" holds both the limit and the style, and
        // "Purgeafter" both limits.
        { .name = "logging",
            .objectName = "chkLog",
            .kind = OptionKind::Flag,
            .field = &Options::logging,
            .caption = "Enable Logging",
            .tip = "Enable Logging",
            .form = false,
            .defaults = true,
            .storage = OptionStorage::ByHand,
            .storedKey = "Log",
            .flags = { { { "no-log", nullptr, H::Job, 4, "write no log block for this run" },
                FlagValue::TurnsOff } } },
        { .name = "limitLogSize",
            .objectName = "chkLimit",
            .kind = OptionKind::Flag,
            .field = &Options::limitLogSize,
            .caption = "Limit File Size",
            .tip = "Restrict the size of Log file",
            .form = false,
            .defaults = false,
            .storage = OptionStorage::ByHand,
            .storedKey = "Logstyle" },
        { .name = "logStyle",
            .objectName = nullptr,
            .kind = OptionKind::Choice,
            .field = &Options::logStyle,
            .parts = { { "Option2", "Append but purge if size is more than",
                           "Reset Log file if filesize exceeds this size", LogStyle::PurgeBySize },
                { "Option3", "Keep only last job's log", "Keep log of only the last job",
                    LogStyle::KeepLastJob },
                // The count of "Purge after          operations" sits in the gap of its caption.
                { "Option4", "Purge after", nullptr, LogStyle::PurgeByRuns } },
            .form = LogStyle::None,
            .storage = OptionStorage::ByHand,
            .storedKey = "Logstyle" },
        { .name = "logSizeLimit",
            .objectName = "Text1",
            .kind = OptionKind::Text,
            .field = &Options::logSizeLimit,
            .tip = "Reset Log file if filesize exceeds this size",
            .form = QString(),
            .storage = OptionStorage::ByHand,
            .storedKey = "Purgeafter" },
        { .name = "logRunLimit",
            .objectName = "Text4",
            .kind = OptionKind::Text,
            .field = &Options::logRunLimit,
            .form = QString(),
            .defaults = QStringLiteral("7"),
            .storage = OptionStorage::ByHand,
            .storedKey = "Purgeafter" },
        { .name = "fieldWidth",
            .objectName = "field",
            .kind = OptionKind::Text,
            .field = &Options::fieldWidth,
            .caption = "Field Width",
            .tip = "Select field width for serial numbers",
            .form = QString(),
            .dialogLoad = Options::fieldChoices().first(),
            .defaults = Options::fieldChoices().first(),
            .flags
            = { { { "width", "exact|W", H::Rules, 18, "field width of the numbers" }, FlagValue::Width } },
            // The serial naming's line, which tells the width.
            .logLines =
                [](const Options& o) {
                    // The width row's line depends on serial naming, not on the width itself. A
                    // stored width therefore logs nothing while serial naming is off. The width
                    // text is inserted as it stands between "A " and " field width".
                    return lineIf(o.serialNaming(),
                        QStringLiteral("Filename Series were generated. A ") + o.fieldWidth()
                            + QStringLiteral(" field width was selected"));
                } },
        { .name = "serialStart",
            .objectName = "txtStart",
            .kind = OptionKind::Text,
            .field = &Options::serialStart,
            .caption = "Start from",
            .form = QStringLiteral("1"),
            .defaults = QStringLiteral("1"),
            .flags = { { { "start", "N", H::Rules, 17, "first number and step of the series" },
                FlagValue::Number } } },
        { .name = "serialStep",
            .objectName = "txtStep",
            .kind = OptionKind::Text,
            .field = &Options::serialStep,
            .caption = "Step",
            .form = QStringLiteral("1"),
            .defaults = QStringLiteral("1"),
            .flags = { { { "step", "N", H::Rules, 17, nullptr }, FlagValue::Number } } },
        { .name = "autoSuggest",
            .objectName = "chkSuggest",
            .kind = OptionKind::Flag,
            .field = &Options::autoSuggest,
            .caption = "Auto Suggest",
            .tip = "Enable this to make Tamecase analyze folder contents and suggest a filename",
            .form = false,
            .dialogLoad = true,
            .flags = { { { "no-suggest", nullptr, H::Rules, 20,
                             "no suggested stems: the prefix goes in front of the numbers" },
                FlagValue::TurnsOff } } },
        { .name = "suggestScope",
            .objectName = "sldScope",
            .kind = OptionKind::Number,
            .field = &Options::suggestScope,
            .tip = "Sample Scope for Analyze Accuracy. (More accurate will make the overall process slower)",
            .form = 2,
            .dialogLoad = 2,
            .flags
            = { { { "scope", "N", H::Rules, 21, "sample scope of the suggestions, 0 to 5 (default 2)" },
                FlagValue::Scope } } },
        { .name = "restartSerialPerFolder",
            .objectName = "chkRestart",
            .kind = OptionKind::Flag,
            .field = &Options::restartSerialPerFolder,
            .caption = "Restart Serial In Each New Directory",
            .form = false,
            .flags = { { { "restart", nullptr, H::Rules, 19, "restart the numbers in each folder" },
                FlagValue::TurnsOn } } },
        { .name = "stripPrefix",
            .objectName = "chkNoPrefix",
            .kind = OptionKind::Flag,
            .field = &Options::stripPrefix,
            .caption = "Strip Prefix chars",
            .form = false,
            .defaults = false,
            .logLines =
                [](const Options& o) {
                    // The count is a Text field and is pasted in unchanged. A count of "2" gives
                    // "The first 2 charecter(s) (prefix) were removed". No line appears while
                    // prefix stripping is off, whatever the count holds.
                    return lineIf(o.stripPrefix(),
                        QStringLiteral("The first ") + o.stripPrefixCount()
                            + QStringLiteral(" charecter(s) (prefix) were removed"));
                } },
        { .name = "stripPrefixCount",
            .objectName = "txtNoPrefix",
            .kind = OptionKind::Text,
            .field = &Options::stripPrefixCount,
            .form = QStringLiteral("1"),
            .defaults = QStringLiteral("1"),
            .flags = { { { "strip-lead", "N", H::Rules, 8, "remove the first N characters of the name" },
                FlagValue::Count, &Options::stripPrefix } } },
        // The rule removes the last characters of the name.
        { .name = "stripSuffix",
            .objectName = "chkNoSuffix",
            .kind = OptionKind::Flag,
            .field = &Options::stripSuffix,
            .caption = "Strip Suffix chars",
            .form = false,
            .defaults = false,
            .logLines =
                [](const Options& o) {
                    // Mirrors the prefix line with the suffix count. "3" gives "The last 3
                    // charecter(s) (suffix) were removed", and the line appears only while suffix
                    // stripping is on.
                    return lineIf(o.stripSuffix(),
                        QStringLiteral("The last ") + o.stripSuffixCount()
                            + QStringLiteral(" charecter(s) (suffix) were removed"));
                } },
        { .name = "stripSuffixCount",
            .objectName = "txtNoSuffix",
            .kind = OptionKind::Text,
            .field = &Options::stripSuffixCount,
            .form = QStringLiteral("1"),
            .defaults = QStringLiteral("1"),
            .flags = { { { "strip-trail", "N", H::Rules, 9, "remove the last N characters of the name" },
                FlagValue::Count, &Options::stripSuffix } } },
        { .name = "prefixEnabled",
            .objectName = "chkPrefix",
            .kind = OptionKind::Flag,
            .field = &Options::prefixEnabled,
            .caption = "Prefix",
            .form = false,
            .defaults = false,
            .logLines =
                [](const Options& o) {
                    // The prefix text goes between single quotes as stored, so a prefix "File"
                    // logs "The prefix 'File' was added before all filenames".
                    return lineIf(o.prefixEnabled(),
                        QStringLiteral("The prefix '") + o.prefixText()
                            + QStringLiteral("' was added before all filenames"));
                } },
        { .name = "prefixText",
            .objectName = "txtPrefix",
            .kind = OptionKind::Text,
            .field = &Options::prefixText,
            .form = QStringLiteral("File"),
            .flags = { { { "prefix", "TEXT", H::Rules, 10,
                             "put TEXT in front (\"%f\" stands for the original name)" },
                FlagValue::Text, &Options::prefixEnabled } } },
        { .name = "suffixEnabled",
            .objectName = "chkSuffix",
            .kind = OptionKind::Flag,
            .field = &Options::suffixEnabled,
            .caption = "Suffix",
            .form = false,
            .defaults = false,
            .logLines =
                [](const Options& o) {
                    // Same shape as the prefix line, built from the suffix text and logged only
                    // while suffixes are enabled.
                    return lineIf(o.suffixEnabled(),
                        QStringLiteral("The suffix '") + o.suffixText()
                            + QStringLiteral("' was added after all filenames"));
                } },
        { .name = "suffixText",
            .objectName = "txtSuffix",
            .kind = OptionKind::Text,
            .field = &Options::suffixText,
            .form = QString(),
            .flags = { { { "suffix", "TEXT", H::Rules, 11, "append TEXT to the name" }, FlagValue::Text,
                &Options::suffixEnabled } } },
        // The order of the list and of the serial numbers; both stored as soon as they change,
        // left by Restore Defaults. The job reads them when it lists (Gatherer).
        { .name = "fileOrder",
            .objectName = "optOrder",
            .kind = OptionKind::Choice,
            .field = &Options::fileOrder,
            .caption = "Order files by",
            .parts = { { "optOrder0", "Name, as listed", "The order in which the folder lists the files",
                           static_cast<int>(FileOrder::Listed) },
                { "optOrder1", "Name, numbers by value", "'c2' comes before 'c10', and 'c10' before 'c100'",
                    static_cast<int>(FileOrder::Natural) },
                { "optOrder2", "Date modified", "Oldest first", static_cast<int>(FileOrder::Modified) },
                { "optOrder3", "Date taken",
                    "Pictures by the date they were taken, oldest first; then the files without one",
                    static_cast<int>(FileOrder::Taken) },
                { "optOrder4", "Size", "Smallest first", static_cast<int>(FileOrder::Size) } },
            .form = static_cast<int>(FileOrder::Listed),
            .storage = OptionStorage::Choice,
            .storedKey = "Order",
            .flags = { { { "order", "listed|natural|modified|taken|size", H::Listing, 5,
                             "order of the list and of its\n"
                             "serial numbers (default listed, the listing's;\n"
                             "natural: names with numbers by value; modified,\n"
                             "taken, size: oldest or smallest first, ties as listed)" },
                FlagValue::Choice } } },
        { .name = "reverseOrder",
            .objectName = "chkReverseOrder",
            .kind = OptionKind::Flag,
            .field = &Options::reverseOrder,
            .caption = "Reverse order",
            .tip = "The chosen order read from its end",
            .form = false,
            .storage = OptionStorage::Flag,
            .storedKey = "OrderReverse",
            .flags = { { { "reverse", nullptr, H::Listing, 6, "the chosen order reversed" },
                FlagValue::TurnsOn } } },
        { .name = "mp3Naming",
            .objectName = "chkMP3",
            .kind = OptionKind::Flag,
            .field = &Options::mp3Naming,
            .caption = "Enable Auto MP3 Renaming",
            .form = false,
            .dialogLoad = ReactionRunsOnce {},
            .defaults = false,
            .flags
            = { { { "mp3", nullptr, H::Rules, 22, "name MP3 files from their tags" }, FlagValue::TurnsOn } },
            .logLines =
                [](const Options& o) {
                    // One fixed line while MP3 naming is on. The templates used are not logged
                    // here.
                    return lineIf(o.mp3Naming(),
                        QStringLiteral("MP3 songs were named using the information in their ID3 Tags"));
                } },
        // Restore Defaults writes the first one without the space before the parenthesis.
        { .name = "mp3Templates",
            .objectName = "txtMP3fmt",
            .kind = OptionKind::Templates,
            .field = &Options::mp3Templates,
            .caption = "Auto Filename Generation Format",
            .parts
            = { { "txtMP3fmt0", "Title,Artist and Album",
                    "Use this formatting for filenames, if the field(s) Title,Artist and Album exists", 0 },
                { "txtMP3fmt1", "Title and Artist",
                    "Use this formatting for filenames, if the field(s) Title and Artist exists", 1 },
                { "txtMP3fmt2", "Title and Album",
                    "Use this formatting for filenames, if the field(s) Title and Album exists", 2 },
                { "txtMP3fmt3", "Title", "Use this formatting for filenames, if the field(s) Title exists",
                    3 } },
            .form = QStringList { QStringLiteral("%a - %t (%m)"), QStringLiteral("%a - %t"),
                QStringLiteral("%t (%m)"), QStringLiteral("%t") },
            .defaults = QStringList { QStringLiteral("%a - %t(%m)"), QStringLiteral("%a - %t"),
                QStringLiteral("%t (%m)"), QStringLiteral("%t") },
            .flags = { { { "mp3-format", "I=TEMPLATE", H::Rules, 24, "name template I (0 to 3); repeatable" },
                FlagValue::Mp3Template } } },
        { .name = "readId3v2",
            .objectName = "chkID3v2",
            .kind = OptionKind::Flag,
            .field = &Options::readId3v2,
            .caption = "Also read ID3v2 tags",
            .form = false,
            .storage = OptionStorage::Flag,
            .storedKey = "ID3v2",
            .flags
            = { { { "id3v2", nullptr, H::Rules, 23, "also read ID3v2 tags for MP3 names (ID3v2 fields win)" },
                FlagValue::TurnsOn } } },
        // Used only while MP3 naming is on; its flag turns that on too.
        { .name = "audioTags",
            .objectName = "chkAudioTags",
            .kind = OptionKind::Flag,
            .field = &Options::audioTags,
            .caption = "Also name other audio files from their tags",
            .tip = "FLAC, Ogg Vorbis, Opus, M4A, WMA, WAV, AIFF, APE, WavPack and Musepack files are named "
                   "like MP3 files, from the tags of their own format",
            .form = false,
            .storage = OptionStorage::Flag,
            .storedKey = "AudioTags",
            .flags = { { { "audio", nullptr, H::Rules, 23,
                             "also name FLAC, Ogg, Opus, M4A, WMA, WAV, AIFF, APE, WavPack\n"
                             "and Musepack files from their tags (turns --mp3 on)" },
                FlagValue::TurnsOn, &Options::mp3Naming } },
            .logLines =
                [](const Options& o) {
                    // Audio tags are reported only together with MP3 naming, matching the rule
                    // that the audio option is used only while MP3 naming is on. An audio flag set
                    // alone logs nothing.
                    return lineIf(o.mp3Naming() && o.audioTags(),
                        QStringLiteral("Other audio files were named using the information in their tags"));
                } },
        { .name = "serialNaming",
            .objectName = "chkSerial",
            .kind = OptionKind::Flag,
            .field = &Options::serialNaming,
            .caption = "Auto-Serial Naming",
            .form = false,
            .dialogLoad = ReactionRunsOnce {},
            .defaults = false,
            .flags
            = { { { "serial", nullptr, H::Rules, 16, "number the files in series (with suggested stems)" },
                FlagValue::TurnsOn } } },
        { .name = "photoNaming",
            .objectName = "chkPhoto",
            .kind = OptionKind::Flag,
            .field = &Options::photoNaming,
            .caption = "Enable Photo Renaming",
            .tip = "Name pictures from the date and time they were taken, as their metadata records it",
            .form = false,
            .storage = OptionStorage::Flag,
            .storedKey = "Photo",
            .logLines =
                [](const Options& o) {
                    // The photo template is logged verbatim inside single quotes, so a maintainer
                    // can see which format named the pictures.
                    return lineIf(o.photoNaming(),
                        QStringLiteral("Pictures were named from the date they were taken, formatted as '")
                            + o.photoTemplate() + u'\'');
                } },
        { .name = "photoTemplate",
            .objectName = "txtPhotoFmt",
            .kind = OptionKind::Text,
            .field = &Options::photoTemplate,
            .caption = "Auto Filename Generation Format",
            .tip = "Use this formatting for filenames of pictures whose metadata records the date taken",
            .form = QStringLiteral("%Y-%m-%d %H.%M.%S"),
            .storage = OptionStorage::Text,
            .storedKey = "PhotoFormat",
            .flags = { { { "photo", "TEMPLATE", H::Rules, 25,
                             "name pictures from the date taken: %Y %m %d %H %M %S, %c the\n"
                             "camera model (rows without a date: \"No date taken\")" },
                FlagValue::PhotoTemplate, &Options::photoNaming } } },
    };
}

} // namespace

namespace OptionTable {

// Gives the single shared table. Callers get a reference, which stays valid for the rest of the
// program because the table is a function-local static.
const std::vector<OptionRow>& rows()
{
    // The table is built on the first call only, and C++ makes that first initialization
    // thread-safe. Values the rows take from Options, such as defaultCapsList() or
    // fieldChoices().first(), are read at that moment and kept.
    static const std::vector<OptionRow> table = makeRows();
    // Returning the same object each time lets row() hand out references into it that never
    // dangle.
    return table;
}

// Finds the row describing one field of Options by a linear search over the table, about
// forty-five rows, comparing the stored field pointers.
const OptionRow& row(const OptionFieldRef& field)
{
    // Binding a reference avoids copying the table for the search.
    const std::vector<OptionRow>& all = rows();
    // OptionFieldRef is visited with std::visit, so it is a variant, and == holds only when both
    // sides hold the same alternative with the same member pointer. find_if stops at the first
    // such row.
    const auto found
        = std::find_if(all.begin(), all.end(), [&field](const OptionRow& r) { return r.field == field; });
    // A field with no row stops the program through qFatal instead of returning a reference to
    // nothing. Every field passed here must therefore appear in makeRows.
    if (found == all.end())
        qFatal("OptionTable::row: a field of Options without a row in the option table");
    // The reference points into the static table and so stays valid after the call.
    return *found;
}

// Reads a row's current value out of options as an OptionValue. The generic lambda deduces F, the
// field's type, from the member pointer the variant holds, so one body serves every kind of row.
OptionValue value(const Options& options, const OptionRow& row)
{
    // std::visit calls the lambda with the member pointer stored in row.field. Every alternative
    // must compile with the lambda, which is why the array case is split off at compile time.
    return std::visit(
        [&options]<typename F>(F Options::*field) -> OptionValue {
            // The four MP3 templates are a plain std::array of Text fields. An array has no call
            // operator, so it needs its own branch, and if constexpr keeps the other branch from
            // being compiled for it.
            if constexpr (std::is_same_v<F, std::array<Options::Text, 4>>) {
                // The four template values become one QStringList, in index order from template 0
                // to template 3.
                QStringList texts;
                // Each element is an OptionField of QString, and calling it yields its current
                // text.
                for (const Options::Text& t : options.*field)
                    texts << t();
                // Always four entries, one per template, so set() can read them back by index.
                return texts;
            } else {
                // Every other field is a single OptionField. Its value converts to the matching
                // alternative of OptionValue.
                return (options.*field)();
            }
        },
        row.field);
}

// Writes an OptionValue into the row's field through OptionField::set. Reactions therefore run
// only for fields whose value actually changes, exactly as after a click on the control.
void set(Options& options, const OptionRow& row, const OptionValue& value)
{
    // The same visit-and-deduce pattern as value(), so set() is its inverse for each kind of row.
    std::visit(
        [&]<typename F>(F Options::*field) {
            // For the templates, value must hold a QStringList of at least four strings, indexed
            // as value() produces them.
            if constexpr (std::is_same_v<F, std::array<Options::Text, 4>>) {
                // std::get throws std::bad_variant_access when value holds some other alternative,
                // so callers must pass a list for this row.
                const QStringList& texts = std::get<QStringList>(value);
                // Each template is set on its own. A list that changes two of the four runs the
                // reactions of those two fields, each once.
                for (size_t i = 0; i < (options.*field).size(); ++i)
                    (options.*field)[i].set(texts[static_cast<qsizetype>(i)]);
            } else {
                (options.*field).set(std::get<std::decay_t<decltype((options.*field)())>>(value));
            }
        },
        row.field);
}

// Ties a reaction with no arguments to a row, whatever the field's type. The new value is dropped,
// and the reaction reads what it needs itself. The reaction is removed when owner is destroyed, so
// a window can bind its controls without further checks, and options must outlive owner.
void onChange(Options& options, const OptionRow& row, QObject* owner, const std::function<void()>& reaction)
{
    // The reaction is copied into each wrapping lambda, so the caller's std::function may go away
    // after this call.
    std::visit(
        [&]<typename F>(F Options::*field) {
            // For the templates, one reaction is registered on each of the four fields.
            if constexpr (std::is_same_v<F, std::array<Options::Text, 4>>) {
                // As a result, a set() that changes three templates calls the reaction three
                // times, once per changed field.
                for (Options::Text& t : options.*field)
                    t.onChange(owner, [reaction](const QString&) { reaction(); });
            } else {
                (options.*field).onChange(owner, [reaction](const auto&) { reaction(); });
            }
        },
        row.field);
}

// Applies one row's moment: a stored OptionValue is set, ReactionRunsOnce reruns the field's
// reactions with its unchanged value, and any other content of the moment does nothing.
void apply(Options& options, const OptionRow& row, const OptionMoment& moment)
{
    // set() reacts only when the value differs. A moment equal to the current value therefore
    // leaves the controls as they are.
    if (const OptionValue* v = std::get_if<OptionValue>(&moment)) {
        set(options, row, *v);
    } else if (std::holds_alternative<ReactionRunsOnce>(moment)) {
        // ReactionRunsOnce calls react() directly, so the reactions run even though the value has
        // not changed, for example to update the controls that depend on MP3 or serial naming when
        // the dialog loads.
        std::visit(
            [&]<typename F>(F Options::*field) {
                // Again the four template fields are handled one by one, since the array has no
                // react() of its own.
                if constexpr (std::is_same_v<F, std::array<Options::Text, 4>>) {
                    // Each template field runs its own reactions, so a reaction bound with
                    // onChange to this row runs four times here.
                    for (Options::Text& t : options.*field)
                        t.react();
                } else {
                    (options.*field).react();
                }
            },
            row.field);
    }
}

// Applies one moment, chosen by member pointer such as &OptionRow::defaults, to every row in table
// order. A reaction that sets another field is overridden when that field's own row comes later
// and carries a value. When that row comes earlier, the reaction's value stays.
void apply(Options& options, OptionMoment OptionRow::*moment)
{
    // Rows are visited in makeRows order, each with its own member for this moment. Rows whose
    // moment holds neither a value nor ReactionRunsOnce are skipped.
    for (const OptionRow& r : rows())
        apply(options, r, r.*moment);
}

}
