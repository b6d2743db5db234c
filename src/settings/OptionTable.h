// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Options.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <variant>
#include <vector>

// The option table: one row per field of the Options record, with everything the program
// knows about that option apart from the rule that uses it: its control in the options dialog,
// its values at each moment, how it is stored, its tamecase-cli flags and its log line.
//
// Options, Restore Defaults, the dialog's controls, tamecase-cli's parser and --help, and the
// job log read it. Rows are in the order every moment sets the fields and the log lists its
// lines: a reaction of one field can show in a window (a guider note, a toolbar button), so
// the order is part of what the user sees.

// A value as the table writes it: a flag; a choice index or number; a text; a list of texts (the
// caps list; the four MP3 templates in order); the replace list; the log style.
using OptionValue = std::variant<bool, int, QString, QStringList, std::vector<ReplacePair>, LogStyle>;

// Where a row's field lives in the record.
using OptionFieldRef
    = std::variant<Options::Flag Options::*, OptionField<int> Options::*, OptionField<QString> Options::*,
        OptionField<QStringList> Options::*, OptionField<std::vector<ReplacePair>> Options::*,
        OptionField<LogStyle> Options::*, std::array<OptionField<QString>, 4> Options::*>;

// What a moment does with a field: leaves it as it is, runs its reactions once with the value
// it has, or sets a value (whose reactions run when it changes).
struct Kept { };
struct ReactionRunsOnce { };
using OptionMoment = std::variant<Kept, ReactionRunsOnce, OptionValue>;

enum class OptionKind {
    Flag, // a check box
    Choice, // option buttons, one per part
    Number, // a slider
    Text, // an edit line, or the edit line of a list of proposals
    TextList, // a list of texts with an edit line
    PairList, // the replace list's (From, To) pairs
    Templates, // the four MP3 name templates, one edit line per part
};

enum class OptionStorage {
    None, // every run starts from the table's values
    Flag, // "0" or "1" under storedKey in "Settings": read by the dialog's load (form value when
          // absent) and written whenever the field changes
    ByHand, // under storedKey, read and written by code of its own, named at the row
    Text, // a text field's text under storedKey in "Settings", read and written like a Flag
    Choice, // a choice's value as a decimal number under storedKey in "Settings", read and
            // written like a Flag; a stored number that is no part's value reads as the form value
};

// One control of a row that has several: an option button of a choice, an edit line of the
// templates.
struct OptionPart {
    const char* objectName;
    const char* caption;
    const char* tip;
    OptionValue value; // a choice's value while this button is selected
};

// A flag of tamecase-cli as --help shows it.
enum class HelpSection { Usage, Listing, Rules, Job }; // Usage: named only in the usage lines
struct FlagHelp {
    const char* names; // comma-separated, in the order the help line shows them: "r,recursive"
    const char* valueName; // what follows the flag in --help, "a|b|c" for choices; nullptr: no value
    HelpSection section;
    int rank; // place in its section
    // The description; a "\n" continues it on a line of its own. nullptr: the flag shares the
    // line of the one before it.
    const char* text;
    int column = 25; // where the description starts
};

// What follows an option's flag on tamecase-cli's command line, and so how the command line
// reads it (cli/OptionFlagReaders.cpp holds the readers and their error texts).
enum class FlagValue {
    TurnsOn, // no value: sets the flag
    TurnsOff, // no value: clears the flag
    Choice, // one of the names in valueName, the part of the same place
    Text, // any text
    Characters, // a text taken as a list of characters
    Count, // a count of characters, 0 or more
    Number, // a whole number as the number parser reads it
    IllegalReplacement, // at most one character, itself allowed in file names
    Width, // "exact" or a field width of 1 or more
    Scope, // a sample scope from 0 to 5
    Mp3Template, // "I=TEMPLATE": the MP3 name template I alone
    PhotoTemplate, // a name template that is not blank
    ReplacePair, // "FROM=TO", gathered with the others into one replace list
    ReplaceDefaults, // no value: the replace list starts from the default list
};

// An option's flag of tamecase-cli.
struct OptionFlag {
    FlagHelp help;
    FlagValue value;
    // A flag turned on before the row's value is set: the box that goes with a text.
    Options::Flag Options::*turnsOn = nullptr;
};

struct OptionRow {
    const char* name; // the field's name in Options
    const char* objectName; // its control in the options dialog (the control array's for parts)
    OptionKind kind;
    OptionFieldRef field;
    const char* caption = nullptr;
    const char* tip = nullptr;
    std::vector<OptionPart> parts = {};

    OptionValue form; // what a new record holds: the dialog as it is created
    OptionMoment dialogLoad = Kept {}; // the dialog's load (Options::loadDialogValues)
    OptionMoment startup = Kept {}; // the main window's start (Options::applyStartupValues)
    OptionMoment defaults = Kept {}; // "Restore &Defaults"

    OptionStorage storage = OptionStorage::None;
    const char* storedKey = nullptr;

    std::vector<OptionFlag> flags = {};

    // The job log's numbered option lines this row gives for a job run with options.
    QStringList (*logLines)(const Options& options) = nullptr;
};

namespace OptionTable {

const std::vector<OptionRow>& rows();
// The row of a field: OptionTable::row(&Options::recurse). Every field of Options has its row
// (the tests look up each row's field); asking for one without a row ends the program.
const OptionRow& row(const OptionFieldRef& field);

OptionValue value(const Options& options, const OptionRow& row);
void set(Options& options, const OptionRow& row, const OptionValue& value);
// A reaction to any change of the row's field (of any of the templates) while owner lives.
void onChange(Options& options, const OptionRow& row, QObject* owner, const std::function<void()>& reaction);
// One moment for one row, or for every row in table order.
void apply(Options& options, const OptionRow& row, const OptionMoment& moment);
void apply(Options& options, OptionMoment OptionRow::*moment);

}
