#include "cli/CliArguments.h"

#include "platform/Numbers.h"
#include "settings/Options.h"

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
    { "--no-undo", &Options::chkBackup, 0 },
    { "--no-log", &Options::chkLog, 0 },
    { "-r", &Options::chksubdir, 1 },
    { "--recursive", &Options::chksubdir, 1 },
    { "--hidden", &Options::Check2, 1 },
    { "--dirs", &Options::chkDirs, 1 },
    { "--no-cap-after", &Options::chkCapAfter, 0 },
    { "--no-digits", &Options::chkNoDigits, 1 },
    { "--extra-spaces", &Options::extraspc, 1 },
    { "--lead-spaces", &Options::chklead, 1 },
    { "--keep-illegal-names", &Options::chkIllegal, 0 },
    { "--serial", &Options::chkSerial, 1 },
    { "--restart", &Options::chkRestart, 1 },
    { "--no-suggest", &Options::chkSuggest, 0 },
    { "--mp3", &Options::chkMP3, 1 },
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

} // namespace

bool CliArguments::parse(const QStringList& args, QString& error)
{
    std::vector<ReplacePair> replacePairs;
    bool replaceDefaults = false;
    bool replaceExplicit = false;
    bool endOfOptions = false;
    QStringList positional;

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (endOfOptions || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            positional << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            endOfOptions = true;
            continue;
        }

        QString flag = arg;
        std::optional<QString> inlineValue;
        if (arg.startsWith(QLatin1String("--"))) {
            const qsizetype eq = arg.indexOf(u'=');
            if (eq > 0) {
                flag = arg.left(eq);
                inlineValue = arg.mid(eq + 1);
            }
        }
        bool valueMissing = false;
        auto value = [&]() -> QString {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 < args.size())
                return args[++i];
            valueMissing = true;
            return QString();
        };
        auto flagWithoutValue = [&]() {
            if (inlineValue) {
                error = QStringLiteral("option %1 takes no value").arg(flag);
                return false;
            }
            return true;
        };
        const auto setting = std::find_if(std::begin(kOptionFlags), std::end(kOptionFlags),
            [&](const OptionFlag& f) { return flag == QLatin1String(f.name); });
        if (setting != std::end(kOptionFlags)) {
            if (!flagWithoutValue())
                return false;
            steps.push_back([field = setting->field, v = setting->value](Options& o) { (o.*field).set(v); });
        } else if (flag == QLatin1String("--help")) {
            if (!flagWithoutValue())
                return false;
            help = true;
        } else if (flag == QLatin1String("--undo")) {
            if (!flagWithoutValue())
                return false;
            undo = true;
        } else if (flag == QLatin1String("--version")) {
            if (!flagWithoutValue())
                return false;
            version = true;
        } else if (flag == QLatin1String("--apply")) {
            if (!flagWithoutValue())
                return false;
            apply = true;
        } else if (flag == QLatin1String("--replace-defaults")) {
            if (!flagWithoutValue())
                return false;
            replaceDefaults = true;
        } else if (flag == QLatin1String("--pattern") || flag == QLatin1String("--format")
            || flag == QLatin1String("--case") || flag == QLatin1String("--ext")
            || flag == QLatin1String("--cap-after") || flag == QLatin1String("--replace")
            || flag == QLatin1String("--strip-lead") || flag == QLatin1String("--strip-trail")
            || flag == QLatin1String("--prefix") || flag == QLatin1String("--suffix")
            || flag == QLatin1String("--illegal") || flag == QLatin1String("--start")
            || flag == QLatin1String("--step") || flag == QLatin1String("--width")
            || flag == QLatin1String("--scope") || flag == QLatin1String("--mp3-format")) {
            const QString v = value();
            if (valueMissing) {
                error = QStringLiteral("option %1 needs a value").arg(flag);
                return false;
            }
            auto choose = [&](const QStringList& names, int& index) {
                index = static_cast<int>(names.indexOf(v));
                if (index < 0)
                    error = QStringLiteral("option %1 takes one of %2, not '%3'")
                                .arg(flag, names.join(QLatin1String("|")), v);
                return index >= 0;
            };
            int index = 0;
            if (flag == QLatin1String("--pattern")) {
                if (v.trimmed().isEmpty()) {
                    error = QStringLiteral("option --pattern needs a pattern");
                    return false;
                }
                pattern = v;
            } else if (flag == QLatin1String("--format")) {
                if (!choose({ QStringLiteral("text"), QStringLiteral("tsv"), QStringLiteral("json") }, index))
                    return false;
                format = static_cast<Format>(index);
            } else if (flag == QLatin1String("--case")) {
                if (!choose({ QStringLiteral("each"), QStringLiteral("first"), QStringLiteral("upper"),
                                QStringLiteral("lower"), QStringLiteral("keep") },
                        index))
                    return false;
                steps.push_back([index](Options& o) { o.optcase.set(index); });
            } else if (flag == QLatin1String("--ext")) {
                if (!choose(
                        { QStringLiteral("lower"), QStringLiteral("upper"), QStringLiteral("keep") }, index))
                    return false;
                steps.push_back([index](Options& o) { o.Option1.set(index); });
            } else if (flag == QLatin1String("--cap-after")) {
                QStringList caps;
                for (char32_t c : v.toUcs4())
                    caps << QString::fromUcs4(&c, 1);
                steps.push_back([caps](Options& o) {
                    o.chkCapAfter.set(1);
                    o.cmbCaps.set(caps);
                });
            } else if (flag == QLatin1String("--replace")) {
                const qsizetype eq = v.indexOf(u'=');
                if (eq < 0) {
                    error = QStringLiteral("option --replace needs FROM=TO, not '%1'").arg(v);
                    return false;
                }
                if (eq == 0) {
                    error = QStringLiteral("option --replace needs a FROM text before '='");
                    return false;
                }
                replacePairs.push_back({ v.left(eq), v.mid(eq + 1) });
                replaceExplicit = true;
            } else if (flag == QLatin1String("--strip-lead") || flag == QLatin1String("--strip-trail")) {
                const std::optional<int> n = plainInteger(v);
                if (!n || *n < 0) {
                    error = QStringLiteral("option %1 needs a count of characters, not '%2'").arg(flag, v);
                    return false;
                }
                const QString count = QString::number(*n);
                if (flag == QLatin1String("--strip-lead"))
                    steps.push_back([count](Options& o) {
                        o.chkNoPrefix.set(1);
                        o.txtNoPrefix.set(count);
                    });
                else
                    steps.push_back([count](Options& o) {
                        o.chkNoSuffix.set(1);
                        o.txtNoSuffix.set(count);
                    });
            } else if (flag == QLatin1String("--prefix")) {
                steps.push_back([v](Options& o) {
                    o.chkPrefix.set(1);
                    o.txtPrefix.set(v);
                });
            } else if (flag == QLatin1String("--suffix")) {
                steps.push_back([v](Options& o) {
                    o.chkSuffix.set(1);
                    o.txtSuffix.set(v);
                });
            } else if (flag == QLatin1String("--illegal")) {
                if (v.toUcs4().size() > 1) {
                    error = QStringLiteral("option --illegal takes at most one character, not '%1'").arg(v);
                    return false;
                }
                if (!v.isEmpty() && kIllegalCharacters.contains(v)) {
                    error = QStringLiteral(
                        "option --illegal: '%1' is itself a character that file names may not "
                        "hold (\\ / : * | \" < > ?)")
                                .arg(v);
                    return false;
                }
                steps.push_back([v](Options& o) { o.txtIllegal.set(v); });
            } else if (flag == QLatin1String("--start") || flag == QLatin1String("--step")) {
                bool ok = false;
                Numbers::wholeNumber(v, QLocale::system(), &ok);
                if (!ok) {
                    error = QStringLiteral("option %1 needs a number, not '%2'").arg(flag, v);
                    return false;
                }
                if (flag == QLatin1String("--start"))
                    steps.push_back([v](Options& o) { o.txtStart.set(v); });
                else
                    steps.push_back([v](Options& o) { o.txtStep.set(v); });
            } else if (flag == QLatin1String("--width")) {
                QString field;
                if (v.compare(QLatin1String("exact"), Qt::CaseInsensitive) == 0) {
                    field = QStringLiteral("Exact");
                } else {
                    const std::optional<int> w = plainInteger(v);
                    if (!w || *w < 1) {
                        error = QStringLiteral("option --width takes exact or a width of 1 or more, not '%1'")
                                    .arg(v);
                        return false;
                    }
                    // The widths the dialog offers are written with the sign place in front.
                    field = (*w >= 2 && *w <= 10 ? QStringLiteral(" ") : QString()) + QString::number(*w);
                }
                steps.push_back([field](Options& o) { o.field.set(field); });
            } else if (flag == QLatin1String("--scope")) {
                const std::optional<int> n = plainInteger(v);
                if (!n || *n < 0 || *n > 5) {
                    error = QStringLiteral("option --scope takes a number from 0 to 5, not '%1'").arg(v);
                    return false;
                }
                const int scope = *n;
                steps.push_back([scope](Options& o) { o.sldScope.set(scope); });
            } else if (flag == QLatin1String("--mp3-format")) {
                const qsizetype eq = v.indexOf(u'=');
                const std::optional<int> n = eq > 0 ? plainInteger(v.left(eq)) : std::nullopt;
                if (!n || *n < 0 || *n > 3) {
                    error
                        = QStringLiteral("option --mp3-format needs I=TEMPLATE with I from 0 to 3, not '%1'")
                              .arg(v);
                    return false;
                }
                const int which = *n;
                const QString templ = v.mid(eq + 1);
                steps.push_back(
                    [which, templ](Options& o) { o.txtMP3fmt[static_cast<size_t>(which)].set(templ); });
            }
        } else {
            error = QStringLiteral("unknown option %1").arg(flag);
            return false;
        }
    }

    if (replaceDefaults || replaceExplicit) {
        std::vector<ReplacePair> list
            = replaceDefaults ? Options::defaultReplaceList() : std::vector<ReplacePair>();
        list.insert(list.end(), replacePairs.begin(), replacePairs.end());
        steps.push_back([list](Options& o) {
            o.chkreplace.set(1);
            o.ReplaceList.set(list);
        });
    }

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
    if (options.chksubdir == 1) {
        pattern = QStringLiteral("*.*");
        options.chkDirs.set(0);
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
        "  --mp3-format I=TEMPLATE  name template I (0 to 3); repeatable\n"
        "Job:\n"
        "  --apply                rename (without it nothing on disk changes)\n"
        "  --format text|tsv|json output form (default text)\n"
        "  --no-undo              write no undo journal (the last job's journal is deleted)\n"
        "  --no-log               write no log block for this run\n"
        "  --undo                 undo the last job: no questions; entries that cannot be\n"
        "                         restored are reported and skipped\n"
        "\n"
        "Exit status: 0 every row went through, 1 some row has a remark, 2 usage error, bad\n"
        "number or a folder that cannot be listed.\n");
}
