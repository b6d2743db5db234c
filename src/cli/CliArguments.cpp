// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"

#include "cli/OptionFlagReaders.h"
#include "settings/OptionTable.h"

#include <QCommandLineParser>
#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// A flag of the job itself; the options' flags are in the option table.
struct JobFlag {
    FlagHelp help;
    // Reads one use of the flag, written as it was given, with its value (empty for a flag
    // without one). On a refused value returns false with error set.
    bool (*read)(CliArguments& args, const QString& written, const QString& value, QString& error);
};

bool readPattern(CliArguments& args, const QString&, const QString& v, QString& error)
{
    if (v.trimmed().isEmpty()) {
        error = QStringLiteral("option --pattern needs a pattern");
        return false;
    }
    args.pattern = v;
    return true;
}

// The names --format takes, as --help shows them: "text|tsv|json".
QByteArray formatNames()
{
    QByteArrayList names;
    for (const OutputFormatName& f : kOutputFormats)
        names << f.name;
    return names.join('|');
}
const QByteArray kFormatNames = formatNames();

bool readFormat(CliArguments& args, const QString& written, const QString& v, QString& error)
{
    const qsizetype index = choiceIndex(QString::fromLatin1(kFormatNames), written, v, error);
    if (index < 0)
        return false;
    args.format = kOutputFormats[index].format;
    return true;
}

const JobFlag kJobFlags[] = {
    { { "help", nullptr, HelpSection::Usage, 0, "print this help and exit" },
        [](CliArguments& a, const QString&, const QString&, QString&) { return a.help = true; } },
    { { "version", nullptr, HelpSection::Usage, 1, "print the version and exit" },
        [](CliArguments& a, const QString&, const QString&, QString&) { return a.version = true; } },
    { { "pattern", "GLOB", HelpSection::Listing, 4, "file pattern (default \"*.*\")" }, readPattern },
    { { "apply", nullptr, HelpSection::Job, 1, "rename (without it nothing on disk changes)" },
        [](CliArguments& a, const QString&, const QString&, QString&) { return a.apply = true; } },
    { { "format", kFormatNames.constData(), HelpSection::Job, 2, "output form (default text)" }, readFormat },
    { { "discard-undo", nullptr, HelpSection::Job, 4,
          "drop an interrupted job's journal before this job (without\n"
          "it, such a journal makes --apply exit 2 naming --undo)" },
        [](CliArguments& a, const QString&, const QString&, QString&) { return a.discardUndo = true; } },
    { { "undo", nullptr, HelpSection::Job, 5,
          "undo the last job: no questions; entries that cannot be\n"
          "restored are reported, skipped and kept for a later undo" },
        [](CliArguments& a, const QString&, const QString&, QString&) { return a.undo = true; } },
};

// Every flag tamecase-cli knows: the option table's, then the job's.
struct Declared {
    const FlagHelp* help;
    const OptionRow* row = nullptr; // with option
    const OptionFlag* option = nullptr;
    const JobFlag* job = nullptr;
};

std::vector<Declared> declaredFlags()
{
    std::vector<Declared> out;
    for (const OptionRow& row : OptionTable::rows())
        for (const OptionFlag& flag : row.flags)
            out.push_back({ &flag.help, &row, &flag });
    for (const JobFlag& flag : kJobFlags)
        out.push_back({ &flag.help, nullptr, nullptr, &flag });
    return out;
}

QStringList namesOf(const FlagHelp& help)
{
    return QString::fromLatin1(help.names).split(u',');
}

// A flag as it is written: a one-letter name after one dash, a longer one after two.
QString writtenForm(const QString& name)
{
    return QString((name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name);
}

// The flag as --help shows it: every name, then what its value is.
QString usageOf(const FlagHelp& help)
{
    QStringList written;
    for (const QString& name : namesOf(help))
        written << writtenForm(name);
    QString usage = written.join(QLatin1String(", "));
    if (help.valueName)
        usage += u' ' + QString::fromLatin1(help.valueName);
    return usage;
}

// The flags of one section of --help, in their order there.
std::vector<const FlagHelp*> sectionLines(const std::vector<Declared>& flags, HelpSection section)
{
    std::vector<const FlagHelp*> lines;
    for (const Declared& flag : flags)
        if (flag.help->section == section)
            lines.push_back(flag.help);
    std::stable_sort(
        lines.begin(), lines.end(), [](const FlagHelp* a, const FlagHelp* b) { return a->rank < b->rank; });
    return lines;
}

// Why an argument is not a flag as tamecase-cli writes its flags, should it stand where a flag
// does: an unknown name, a name in the other form ("-hidden", "--r"), or a value given to a flag
// without one. Empty for every other argument.
QString fault(const QString& arg, const QHash<QString, const Declared*>& byName)
{
    if (!arg.startsWith(u'-') || arg == QLatin1String("-") || arg == QLatin1String("--"))
        return QString();
    const bool twoDashes = arg.startsWith(QLatin1String("--"));
    const qsizetype eq = twoDashes ? arg.indexOf(u'=') : -1;
    const QString flag = eq > 0 ? arg.left(eq) : arg;
    const QString name = flag.mid(twoDashes ? 2 : 1);
    const Declared* known = byName.value(name);
    if (!known || writtenForm(name) != flag)
        return QStringLiteral("unknown option %1").arg(flag);
    if (!known->help->valueName && eq > 0)
        return QStringLiteral("option %1 takes no value").arg(flag);
    return QString();
}

// The parser reads "-hidden" and "--r" as flags and names neither a refused argument as it was
// written nor its place. So each argument with a fault goes to it as this flag, whose value
// numbers the argument: where it stands for a flag, its place among the flags is kept; where the
// parser takes it as a value or a folder, it is given back as it was.
const QString kFaultFlag = QStringLiteral("fault-of-argument");
const QString kFaultPrefix = QStringLiteral("--fault-of-argument=");

// One command line read with every flag tamecase-cli knows. Only the parser's parse() is used:
// it never prints a text of its own nor ends the process.
class CommandLineReader {
public:
    CommandLineReader()
        : m_flags(declaredFlags())
    {
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const Declared& flag : m_flags) {
            const QStringList names = namesOf(*flag.help);
            for (const QString& name : names)
                m_byName.insert(name, &flag);
            m_parser.addOption(QCommandLineOption(names, QString(), QLatin1String(flag.help->valueName)));
        }
        m_parser.addOption(QCommandLineOption(kFaultFlag, QString(), QStringLiteral("N")));
    }

    // Hands args to the parser, each argument with a fault as the fault flag.
    void parse(const QStringList& args)
    {
        QStringList given { QStringLiteral("tamecase-cli") };
        for (const QString& arg : args) {
            const QString why = fault(arg, m_byName);
            if (why.isEmpty()) {
                given << arg;
            } else {
                given << kFaultPrefix + QString::number(m_faults.size());
                m_faults.push_back({ arg, why });
            }
        }
        m_parsed = m_parser.parse(given);
    }

    // Reads the flags in their order, so that the first fault on the line is the one reported:
    // the job's into args, the options' into reading. False with error set at a refused flag.
    bool readFlags(CliArguments& args, OptionFlagReading& reading, QString& error)
    {
        const QStringList names = m_parser.optionNames();
        QHash<const Declared*, qsizetype> valuesRead;
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i] == kFaultFlag) {
                error = m_faults[static_cast<size_t>(m_parser.values(kFaultFlag).first().toInt())].error;
                return false;
            }
            const Declared* flag = m_byName.value(names[i]);
            const QString written = writtenForm(names[i]);
            QString value;
            if (flag->help->valueName) {
                // What the parser refuses after that is a flag at the end without its value.
                if (!m_parsed && i + 1 == names.size()) {
                    error = QStringLiteral("option %1 needs a value").arg(written);
                    return false;
                }
                value = asGiven(m_parser.values(names[i]).value(valuesRead[flag]++));
            }
            const bool read = flag->option ? reading.read(*flag->row, *flag->option, written, value)
                                           : flag->job->read(args, written, value, reading.error);
            if (!read) {
                error = reading.error;
                return false;
            }
        }
        return true;
    }

    // The arguments that are not flags nor their values, as they were written.
    QStringList positional() const
    {
        QStringList out;
        for (const QString& arg : m_parser.positionalArguments())
            out << asGiven(arg);
        return out;
    }

private:
    struct Fault {
        QString argument;
        QString error;
    };

    QString asGiven(const QString& text) const
    {
        return text.startsWith(kFaultPrefix)
            ? m_faults[static_cast<size_t>(text.mid(kFaultPrefix.size()).toInt())].argument
            : text;
    }

    const std::vector<Declared> m_flags;
    QHash<QString, const Declared*> m_byName;
    QCommandLineParser m_parser;
    std::vector<Fault> m_faults;
    bool m_parsed = false;
};

// The folder among the arguments that are not flags: one, or none for --undo, --help and
// --version. False with error set otherwise.
bool readFolder(CliArguments& args, const QStringList& positional, QString& error)
{
    if (args.help || args.version)
        return true;
    if (args.undo) {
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
    args.folder = positional.first();
    return true;
}

} // namespace

bool CliArguments::parse(const QStringList& args, QString& error)
{
    CommandLineReader reader;
    reader.parse(args);
    OptionFlagReading reading;
    if (!reader.readFlags(*this, reading, error))
        return false;
    reading.finish();
    steps = std::move(reading.steps);
    return readFolder(*this, reader.positional(), error);
}

void CliArguments::applyTo(Options& options)
{
    for (const auto& step : steps)
        step(options);
    if (options.recurse()) {
        pattern = QStringLiteral("*.*");
        options.renameFolders.set(false);
    }
}

QString CliArguments::helpText()
{
    QString out = QStringLiteral(
        "Usage: tamecase-cli [OPTIONS] FOLDER     preview (default) or, with --apply, rename\n"
        "       tamecase-cli --undo               undo the last job\n"
        "       tamecase-cli --help | --version\n"
        "\n"
        "Lists FOLDER, computes every entry's new name and prints one record per entry. Nothing on\n"
        "disk changes without --apply. Options start from the desktop program's start-up values.\n"
        "\n");
    const std::vector<Declared> flags = declaredFlags();
    const std::pair<HelpSection, QString> sections[] = { { HelpSection::Listing, QStringLiteral("Listing:") },
        { HelpSection::Rules, QStringLiteral("Rules:") }, { HelpSection::Job, QStringLiteral("Job:") } };
    for (const auto& [section, title] : sections) {
        const std::vector<const FlagHelp*> lines = sectionLines(flags, section);
        out += title + u'\n';
        for (size_t i = 0; i < lines.size(); ++i) {
            // The flag, and the flags after it that share its line.
            const FlagHelp* help = lines[i];
            QStringList usage { usageOf(*help) };
            while (i + 1 < lines.size() && !lines[i + 1]->text)
                usage << usageOf(*lines[++i]);
            QString line = QStringLiteral("  ") + usage.join(QLatin1String(", "));
            line
                = line.size() < help->column ? line.leftJustified(help->column) : line + QStringLiteral("  ");
            out += line + QString::fromUtf8(help->text).replace(u'\n', u'\n' + QString(help->column, u' '))
                + u'\n';
        }
    }
    out += QStringLiteral(
        "\n"
        "Exit status: 0 every row went through, 1 some row has a remark or the undo journal\n"
        "cannot be written ahead (nothing renamed), 2 usage error, bad number or pattern, a\n"
        "folder that cannot be listed, another Tamecase job is running, or an interrupted\n"
        "job's journal is waiting (nothing renamed).\n");
    return out;
}

std::vector<CliArguments::FlagLine> CliArguments::flagLines()
{
    std::vector<FlagLine> out;
    const std::vector<Declared> flags = declaredFlags();
    for (HelpSection section :
        { HelpSection::Usage, HelpSection::Listing, HelpSection::Rules, HelpSection::Job }) {
        QString text;
        for (const FlagHelp* help : sectionLines(flags, section)) {
            FlagLine line;
            for (const QString& name : namesOf(*help))
                line.written << writtenForm(name);
            line.valueName = QLatin1String(help->valueName);
            // A flag without a text of its own shares the line, and so the text, of the one before.
            if (help->text)
                text = QString::fromUtf8(help->text).replace(u'\n', u' ');
            line.text = text;
            out.push_back(line);
        }
    }
    return out;
}
