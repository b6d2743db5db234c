#include "cli/CliArguments.h"

#include "platform/Numbers.h"
#include "settings/Options.h"

#include <QCommandLineParser>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

const QString kIllegalCharacters = QStringLiteral("\\/:*|\"<>?");

// The flags that set one option to a fixed value.
struct OptionFlag {
    const char* name;
    Options::Flag Options::*field;
    int value;
};
const OptionFlag kOptionFlags[] = {
    { "no-undo", &Options::allowUndo, 0 },
    { "no-log", &Options::logging, 0 },
    { "r", &Options::recurse, 1 },
    { "recursive", &Options::recurse, 1 },
    { "hidden", &Options::includeHidden, 1 },
    { "dirs", &Options::renameFolders, 1 },
    { "no-cap-after", &Options::capsAfter, 0 },
    { "no-digits", &Options::removeDigits, 1 },
    { "extra-spaces", &Options::removeExtraSpaces, 1 },
    { "lead-spaces", &Options::stripLeadingSpaces, 1 },
    { "keep-illegal-names", &Options::replaceIllegal, 0 },
    { "serial", &Options::serialNaming, 1 },
    { "restart", &Options::restartSerialPerFolder, 1 },
    { "no-suggest", &Options::autoSuggest, 0 },
    { "mp3", &Options::mp3Naming, 1 },
    { "id3v2", &Options::readId3v2, 1 },
};

// What the flags read so far have given, kept while the command line is read.
struct Reading {
    CliArguments& args;
    std::vector<ReplacePair> replacePairs;
    bool replaceDefaults = false;
    bool replaceExplicit = false;
    QString error;
};

// The flags without a value that set no option.
struct Switch {
    const char* name;
    void (*set)(Reading&);
};
const Switch kSwitches[] = {
    { "help", [](Reading& r) { r.args.help = true; } },
    { "version", [](Reading& r) { r.args.version = true; } },
    { "undo", [](Reading& r) { r.args.undo = true; } },
    { "apply", [](Reading& r) { r.args.apply = true; } },
    { "replace-defaults", [](Reading& r) { r.replaceDefaults = true; } },
};

// A whole number written in plain decimal digits, with an optional minus sign.
std::optional<int> plainInteger(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || text.startsWith(u'+') || text.trimmed() != text)
        return std::nullopt;
    return value;
}

// The index of value in names; on none, false with the error naming the choices.
bool choose(Reading& r, const QString& flag, const QString& value, const QStringList& names, int& index)
{
    index = static_cast<int>(names.indexOf(value));
    if (index < 0)
        r.error = QStringLiteral("option %1 takes one of %2, not '%3'")
                      .arg(flag, names.join(QLatin1String("|")), value);
    return index >= 0;
}

bool readPattern(Reading& r, const QString&, const QString& v)
{
    if (v.trimmed().isEmpty()) {
        r.error = QStringLiteral("option --pattern needs a pattern");
        return false;
    }
    r.args.pattern = v;
    return true;
}

bool readFormat(Reading& r, const QString& flag, const QString& v)
{
    int index = 0;
    if (!choose(r, flag, v, { QStringLiteral("text"), QStringLiteral("tsv"), QStringLiteral("json") }, index))
        return false;
    r.args.format = static_cast<CliArguments::Format>(index);
    return true;
}

bool readCase(Reading& r, const QString& flag, const QString& v)
{
    int index = 0;
    if (!choose(r, flag, v,
            { QStringLiteral("each"), QStringLiteral("first"), QStringLiteral("upper"),
                QStringLiteral("lower"), QStringLiteral("keep") },
            index))
        return false;
    r.args.steps.push_back([index](Options& o) { o.nameCase.set(index); });
    return true;
}

bool readExtensionCase(Reading& r, const QString& flag, const QString& v)
{
    int index = 0;
    if (!choose(
            r, flag, v, { QStringLiteral("lower"), QStringLiteral("upper"), QStringLiteral("keep") }, index))
        return false;
    r.args.steps.push_back([index](Options& o) { o.extensionCase.set(index); });
    return true;
}

bool readCapAfter(Reading& r, const QString&, const QString& v)
{
    QStringList caps;
    for (char32_t c : v.toUcs4())
        caps << QString::fromUcs4(&c, 1);
    r.args.steps.push_back([caps](Options& o) {
        o.capsAfter.set(1);
        o.capsList.set(caps);
    });
    return true;
}

bool readReplace(Reading& r, const QString&, const QString& v)
{
    const qsizetype eq = v.indexOf(u'=');
    if (eq < 0) {
        r.error = QStringLiteral("option --replace needs FROM=TO, not '%1'").arg(v);
        return false;
    }
    if (eq == 0) {
        r.error = QStringLiteral("option --replace needs a FROM text before '='");
        return false;
    }
    r.replacePairs.push_back({ v.left(eq), v.mid(eq + 1) });
    r.replaceExplicit = true;
    return true;
}

std::optional<QString> characterCount(Reading& r, const QString& flag, const QString& v)
{
    const std::optional<int> n = plainInteger(v);
    if (!n || *n < 0) {
        r.error = QStringLiteral("option %1 needs a count of characters, not '%2'").arg(flag, v);
        return std::nullopt;
    }
    return QString::number(*n);
}

bool readStripLead(Reading& r, const QString& flag, const QString& v)
{
    const std::optional<QString> count = characterCount(r, flag, v);
    if (!count)
        return false;
    r.args.steps.push_back([count = *count](Options& o) {
        o.stripPrefix.set(1);
        o.stripPrefixCount.set(count);
    });
    return true;
}

bool readStripTrail(Reading& r, const QString& flag, const QString& v)
{
    const std::optional<QString> count = characterCount(r, flag, v);
    if (!count)
        return false;
    r.args.steps.push_back([count = *count](Options& o) {
        o.stripSuffix.set(1);
        o.stripSuffixCount.set(count);
    });
    return true;
}

bool readPrefix(Reading& r, const QString&, const QString& v)
{
    r.args.steps.push_back([v](Options& o) {
        o.prefixEnabled.set(1);
        o.prefixText.set(v);
    });
    return true;
}

bool readSuffix(Reading& r, const QString&, const QString& v)
{
    r.args.steps.push_back([v](Options& o) {
        o.suffixEnabled.set(1);
        o.suffixText.set(v);
    });
    return true;
}

bool readIllegal(Reading& r, const QString&, const QString& v)
{
    if (v.toUcs4().size() > 1) {
        r.error = QStringLiteral("option --illegal takes at most one character, not '%1'").arg(v);
        return false;
    }
    if (!v.isEmpty() && kIllegalCharacters.contains(v)) {
        r.error = QStringLiteral("option --illegal: '%1' is itself a character that file names may not "
                                 "hold (\\ / : * | \" < > ?)")
                      .arg(v);
        return false;
    }
    r.args.steps.push_back([v](Options& o) { o.illegalReplacement.set(v); });
    return true;
}

bool isNumber(Reading& r, const QString& flag, const QString& v)
{
    bool ok = false;
    Numbers::wholeNumber(v, QLocale::system(), &ok);
    if (!ok)
        r.error = QStringLiteral("option %1 needs a number, not '%2'").arg(flag, v);
    return ok;
}

bool readStart(Reading& r, const QString& flag, const QString& v)
{
    if (!isNumber(r, flag, v))
        return false;
    r.args.steps.push_back([v](Options& o) { o.serialStart.set(v); });
    return true;
}

bool readStep(Reading& r, const QString& flag, const QString& v)
{
    if (!isNumber(r, flag, v))
        return false;
    r.args.steps.push_back([v](Options& o) { o.serialStep.set(v); });
    return true;
}

bool readWidth(Reading& r, const QString&, const QString& v)
{
    QString field;
    if (v.compare(QLatin1String("exact"), Qt::CaseInsensitive) == 0) {
        field = QStringLiteral("Exact");
    } else {
        const std::optional<int> w = plainInteger(v);
        if (!w || *w < 1) {
            r.error = QStringLiteral("option --width takes exact or a width of 1 or more, not '%1'").arg(v);
            return false;
        }
        // The widths the dialog offers are written with the sign place in front.
        field = (*w >= 2 && *w <= 10 ? QStringLiteral(" ") : QString()) + QString::number(*w);
    }
    r.args.steps.push_back([field](Options& o) { o.fieldWidth.set(field); });
    return true;
}

bool readScope(Reading& r, const QString&, const QString& v)
{
    const std::optional<int> n = plainInteger(v);
    if (!n || *n < 0 || *n > 5) {
        r.error = QStringLiteral("option --scope takes a number from 0 to 5, not '%1'").arg(v);
        return false;
    }
    const int scope = *n;
    r.args.steps.push_back([scope](Options& o) { o.suggestScope.set(scope); });
    return true;
}

bool readMp3Format(Reading& r, const QString&, const QString& v)
{
    const qsizetype eq = v.indexOf(u'=');
    const std::optional<int> n = eq > 0 ? plainInteger(v.left(eq)) : std::nullopt;
    if (!n || *n < 0 || *n > 3) {
        r.error = QStringLiteral("option --mp3-format needs I=TEMPLATE with I from 0 to 3, not '%1'").arg(v);
        return false;
    }
    const int which = *n;
    const QString templ = v.mid(eq + 1);
    r.args.steps.push_back(
        [which, templ](Options& o) { o.mp3Templates[static_cast<size_t>(which)].set(templ); });
    return true;
}

// The flags that take a value. read() checks the value and keeps what it gives; on a bad
// value it returns false with the error set.
struct ValueFlag {
    const char* name;
    const char* valueName;
    bool (*read)(Reading&, const QString& flag, const QString& value);
};
const ValueFlag kValueFlags[] = {
    { "pattern", "GLOB", readPattern },
    { "format", "FORM", readFormat },
    { "case", "CASE", readCase },
    { "ext", "CASE", readExtensionCase },
    { "cap-after", "CHARS", readCapAfter },
    { "replace", "FROM=TO", readReplace },
    { "strip-lead", "N", readStripLead },
    { "strip-trail", "N", readStripTrail },
    { "prefix", "TEXT", readPrefix },
    { "suffix", "TEXT", readSuffix },
    { "illegal", "CHAR", readIllegal },
    { "start", "N", readStart },
    { "step", "N", readStep },
    { "width", "W", readWidth },
    { "scope", "N", readScope },
    { "mp3-format", "I=TEMPLATE", readMp3Format },
};

// A flag as it is written: a one-letter name after one dash, a longer one after two.
QString writtenForm(const QString& name)
{
    return QString((name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name);
}

// The first argument QCommandLineParser cannot be trusted to read as we do: it reads "-hidden"
// and "--r" as flags, and when it refuses an argument (an unknown flag, a missing value, a value
// given to a flag without one) it names neither the argument as written nor the first of them.
// Found here is the first argument, before a "--", that is not one of our flags in its written
// form, that lacks its value or that gives a value to a flag without one, with how many flags
// come before it. flagsBefore is -1 when every argument reads as written.
struct Misread {
    qsizetype flagsBefore = -1;
    QString error;
};
Misread firstMisread(const QStringList& args, const QHash<QString, bool>& takesValue)
{
    qsizetype flags = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--"))
            break;
        if (!arg.startsWith(u'-') || arg == QLatin1String("-"))
            continue;
        const bool twoDashes = arg.startsWith(QLatin1String("--"));
        const qsizetype eq = twoDashes ? arg.indexOf(u'=') : -1;
        const QString flag = eq > 0 ? arg.left(eq) : arg;
        const QString name = flag.mid(twoDashes ? 2 : 1);
        const auto known = takesValue.constFind(name);
        if (known == takesValue.cend() || writtenForm(name) != flag)
            return { flags, QStringLiteral("unknown option %1").arg(flag) };
        if (*known && eq < 0 && ++i == args.size())
            return { flags, QStringLiteral("option %1 needs a value").arg(flag) };
        if (!*known && eq > 0)
            return { flags, QStringLiteral("option %1 takes no value").arg(flag) };
        ++flags;
    }
    return {};
}

template <typename Table> auto find(const Table& table, const QString& name)
{
    return std::find_if(std::begin(table), std::end(table),
        [&](const auto& entry) { return name == QLatin1String(entry.name); });
}

} // namespace

bool CliArguments::parse(const QStringList& args, QString& error)
{
    // Only parse() is used: the parser never prints a text of its own nor ends the process.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QHash<QString, bool> takesValue;
    auto add = [&](const char* name, const char* valueName) {
        const QString n = QString::fromLatin1(name);
        parser.addOption(QCommandLineOption(n, QString(), QString::fromLatin1(valueName)));
        takesValue.insert(n, valueName != nullptr);
    };
    for (const OptionFlag& f : kOptionFlags)
        add(f.name, nullptr);
    for (const Switch& s : kSwitches)
        add(s.name, nullptr);
    for (const ValueFlag& v : kValueFlags)
        add(v.name, v.valueName);

    const bool parsed = parser.parse(QStringList { QStringLiteral("tamecase-cli") } + args);
    const Misread misread = firstMisread(args, takesValue);
    // With every argument read as written the parser has nothing to refuse; should it refuse
    // anyway, its own text is the error.
    if (!parsed && misread.flagsBefore < 0) {
        error = parser.errorText();
        return false;
    }

    // The flags before a misread argument are read first, so that the first fault on the line is
    // the one reported.
    Reading reading { *this, {}, false, false, QString() };
    const QStringList names = parser.optionNames();
    const qsizetype readable = misread.flagsBefore < 0 ? names.size() : misread.flagsBefore;
    QHash<QString, qsizetype> valuesRead;
    for (qsizetype i = 0; i < readable; ++i) {
        const QString& name = names[i];
        if (const auto setting = find(kOptionFlags, name); setting != std::end(kOptionFlags)) {
            steps.push_back([field = setting->field, v = setting->value](Options& o) { (o.*field).set(v); });
        } else if (const auto sw = find(kSwitches, name); sw != std::end(kSwitches)) {
            sw->set(reading);
        } else if (const auto flag = find(kValueFlags, name); flag != std::end(kValueFlags)) {
            const QString value = parser.values(name).value(valuesRead[name]++);
            if (!flag->read(reading, writtenForm(name), value)) {
                error = reading.error;
                return false;
            }
        }
    }
    if (misread.flagsBefore >= 0) {
        error = misread.error;
        return false;
    }

    if (reading.replaceDefaults || reading.replaceExplicit) {
        std::vector<ReplacePair> list
            = reading.replaceDefaults ? Options::defaultReplaceList() : std::vector<ReplacePair>();
        list.insert(list.end(), reading.replacePairs.begin(), reading.replacePairs.end());
        steps.push_back([list](Options& o) {
            o.replaceEnabled.set(1);
            o.replaceList.set(list);
        });
    }

    const QStringList positional = parser.positionalArguments();
    if (help || version)
        return true;
    if (undo) {
        if (!positional.isEmpty()) {
            error = QStringLiteral("--undo takes no folder (see --help)");
            return false;
        }
        return true;
    }
    if (positional.isEmpty()) {
        error = QStringLiteral("no folder given (see --help)");
        return false;
    }
    if (positional.size() > 1) {
        error = QStringLiteral("one folder only, got %1 (see --help)").arg(positional.size());
        return false;
    }
    folder = positional.first();
    return true;
}

void CliArguments::applyTo(Options& options)
{
    for (const auto& step : steps)
        step(options);
    if (options.recurse == 1) {
        pattern = QStringLiteral("*.*");
        options.renameFolders.set(0);
    }
}

QString CliArguments::helpText()
{
    return QStringLiteral(
        "Usage: tamecase-cli [OPTIONS] FOLDER     preview (default) or, with --apply, rename\n"
        "       tamecase-cli --undo               undo the last job\n"
        "       tamecase-cli --help | --version\n"
        "\n"
        "Lists FOLDER, computes every entry's new name and prints one record per entry. Nothing on\n"
        "disk changes without --apply. Options start from the desktop program's start-up values.\n"
        "\n"
        "Listing:\n"
        "  -r, --recursive        include every sub-folder (pattern \"*.*\"; --dirs is ignored)\n"
        "  --hidden               include hidden files\n"
        "  --dirs                 rename the folder's sub-folders too\n"
        "  --pattern GLOB         file pattern (default \"*.*\")\n"
        "Rules:\n"
        "  --case each|first|upper|lower|keep   name case (default each)\n"
        "  --ext lower|upper|keep               extension case (default lower)\n"
        "  --cap-after CHARS      capital after each of CHARS (default: on, default list)\n"
        "  --no-cap-after         no capitals after separators\n"
        "  --no-digits            remove digits\n"
        "  --replace FROM=TO      replace FROM by TO; repeatable; the pairs replace the default\n"
        "                         list (\"(Space)\" and \"(Null)\" stand for a space and nothing)\n"
        "  --replace-defaults     replace with the default list (pairs given follow it)\n"
        "  --strip-lead N         remove the first N characters of the name\n"
        "  --strip-trail N        remove the last N characters of the name\n"
        "  --prefix TEXT          put TEXT in front (\"%f\" stands for the original name)\n"
        "  --suffix TEXT          append TEXT to the name\n"
        "  --extra-spaces         shrink runs of spaces to one\n"
        "  --lead-spaces          strip leading spaces\n"
        "  --illegal CHAR         replacement of illegal characters (empty: remove them)\n"
        "  --keep-illegal-names   keep the old name when a new one holds an illegal character\n"
        "  --serial               number the files in series (with suggested stems)\n"
        "  --start N, --step N    first number and step of the series\n"
        "  --width exact|W        field width of the numbers\n"
        "  --restart              restart the numbers in each folder\n"
        "  --no-suggest           no suggested stems: the prefix goes in front of the numbers\n"
        "  --scope N              sample scope of the suggestions, 0 to 5 (default 2)\n"
        "  --mp3                  name MP3 files from their tags\n"
        "  --id3v2                also read ID3v2 tags for MP3 names (ID3v2 fields win)\n"
        "  --mp3-format I=TEMPLATE  name template I (0 to 3); repeatable\n"
        "Job:\n"
        "  --apply                rename (without it nothing on disk changes)\n"
        "  --format text|tsv|json output form (default text)\n"
        "  --no-undo              write no undo journal (the last job's journal is deleted)\n"
        "  --no-log               write no log block for this run\n"
        "  --undo                 undo the last job: no questions; entries that cannot be\n"
        "                         restored are reported, skipped and kept for a later undo\n"
        "\n"
        "Exit status: 0 every row went through, 1 some row has a remark, 2 usage error, bad\n"
        "number, a folder that cannot be listed, or another Tamecase job is running (nothing\n"
        "renamed).\n");
}
