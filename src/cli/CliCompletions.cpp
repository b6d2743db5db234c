// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCompletions.h"

#include "cli/CliArguments.h"

namespace {

// Each script writes this line as a shell comment, after "# ".
const QString kHeader = QStringLiteral(
    "Completion of tamecase-cli's flags, written from the table its --help is written from.");

// The values a flag's value name offers: its lower-case words ("text|tsv|json", the "exact" of
// "exact|W"); a placeholder such as "N" or "GLOB" offers none.
QStringList choicesOf(const QString& valueName)
{
    QStringList choices;
    for (const QString& word : valueName.split(u'|'))
        if (!word.isEmpty() && word == word.toLower() && !word.contains(u'='))
            choices << word;
    return choices;
}

// A text in single quotes for a POSIX shell, zsh and fish alike.
QString quoted(const QString& text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + out + u'\'';
}

}

namespace CliCompletions {

// Gathers every written flag for completion after a dash. Flags taking a value are sorted into two
// groups: those with choices get a case arm offering their words, and placeholder flags share one
// arm that returns with nothing offered.
QString bash()
{
    QStringList all;
    QStringList bareValues;
    QString choiceCases;
    for (const CliArguments::FlagLine& flag : CliArguments::flagLines()) {
        all << flag.written;
        // A flag without a value only joins the list of all flags.
        if (flag.valueName.isEmpty())
            continue;
        const QStringList choices = choicesOf(flag.valueName);
        if (choices.isEmpty())
            bareValues << flag.written;
        else
            choiceCases
                += QStringLiteral("    %1) mapfile -t COMPREPLY < <(compgen -W %2 -- \"$cur\"); return ;;\n")
                       .arg(flag.written.join(u'|'), quoted(choices.join(u' ')));
    }
    // The script first looks at the previous word for a flag awaiting a value. If the current word
    // starts with "-" it offers flags; otherwise it offers directories only.
    return QStringLiteral("# bash completion for tamecase-cli\n# ") + kHeader
        + QStringLiteral("\n"
                         "_tamecase_cli()\n"
                         "{\n"
                         "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                         "    COMPREPLY=()\n"
                         "    case $prev in\n")
        + choiceCases
        + (bareValues.isEmpty()
                ? QString()
                : QStringLiteral("    ") + bareValues.join(u'|') + QStringLiteral(") return ;;\n"))
        + QStringLiteral("    esac\n"
                         "    if [[ $cur == -* ]]; then\n"
                         "        mapfile -t COMPREPLY < <(compgen -W ")
        + quoted(all.join(u' '))
        + QStringLiteral(" -- \"$cur\")\n"
                         "    else\n"
                         "        mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n"
                         "    fi\n"
                         "}\n"
                         "complete -F _tamecase_cli -o filenames tamecase-cli\n");
}

// Each written name gets its own spec, such as '*--format[text]:text|tsv|json:(text tsv json)'.
// The leading "*" lets a flag be given more than once.
QString zsh()
{
    QString specs;
    for (const CliArguments::FlagLine& flag : CliArguments::flagLines()) {
        // The description sits inside [...], so brackets are escaped. Backslashes go first, so the
        // ones added for brackets are not doubled.
        QString text = flag.text;
        text.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'[', QStringLiteral("\\["))
            .replace(u']', QStringLiteral("\\]"));
        QString value;
        if (!flag.valueName.isEmpty()) {
            const QStringList choices = choicesOf(flag.valueName);
            QString shown = flag.valueName;
            // Colons separate the fields of a spec, so any colon inside the value name is escaped.
            shown.replace(u':', QStringLiteral("\\:"));
            // The action is the choices in parentheses, or a single space, which offers nothing
            // for a placeholder.
            value = u':' + shown + u':'
                + (choices.isEmpty() ? QStringLiteral(" ") : u'(' + choices.join(u' ') + u')');
        }
        for (const QString& written : flag.written)
            specs += QStringLiteral("    ") + quoted(u'*' + written + u'[' + text + u']' + value)
                + QStringLiteral(" \\\n");
    }
    // -s lets single-letter flags be stacked and -S ends flags at "--". The last spec completes
    // the first positional argument with directories only.
    return QStringLiteral("#compdef tamecase-cli\n# ") + kHeader + QStringLiteral("\n_arguments -s -S \\\n")
        + specs + QStringLiteral("    '1:folder:_files -/'\n");
}

// The first command turns off file completion (-f) and offers directories instead. Then each flag
// gets one command naming all its forms: -l for long names, -s for one-letter ones.
QString fish()
{
    QString out = QStringLiteral("# fish completion for tamecase-cli\n# ") + kHeader
        + QStringLiteral("\ncomplete -c tamecase-cli -f -a '(__fish_complete_directories)'\n");
    for (const CliArguments::FlagLine& flag : CliArguments::flagLines()) {
        QString line = QStringLiteral("complete -c tamecase-cli");
        for (const QString& written : flag.written)
            line += written.startsWith(QLatin1String("--")) ? QStringLiteral(" -l ") + written.mid(2)
                                                            : QStringLiteral(" -s ") + written.mid(1);
        if (!flag.valueName.isEmpty()) {
            // -x marks a flag that needs a value and offers no files for it; -a then offers the
            // choices, if any.
            line += QStringLiteral(" -x");
            const QStringList choices = choicesOf(flag.valueName);
            if (!choices.isEmpty())
                line += QStringLiteral(" -a ") + quoted(choices.join(u' '));
        }
        out += line + QStringLiteral(" -d ") + quoted(flag.text) + u'\n';
    }
    return out;
}

}
