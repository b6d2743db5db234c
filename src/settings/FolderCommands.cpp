// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FolderCommands.h"

#include "platform/FileSystem.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QStandardPaths>

namespace {

const QString kPlainName = QStringLiteral("Tamecase Files of This &Folder");
const QString kRecursiveName = QStringLiteral("Tamecase Files of This Folder and &Subfolders");
const QString kRecursiveSwitch = QStringLiteral("/r");

// The menu text where a menu shows no access keys.
QString withoutAccessKey(const QString& name)
{
    QString text = name;
    return text.remove(u'&');
}

QByteArray lines(const QStringList& list)
{
    return QString(list.join(u'\n') + u'\n').toUtf8();
}

// The icon the installed program brings, under its reverse-DNS name.
const QString kIcon = ProgramInfo::desktopId();

// Dolphin shows the menu only while TryExec names a program that can be run, so the commands
// hide themselves once the program is removed.
QByteArray dolphinServiceMenu(const QString& program)
{
    const QString command = FolderCommandText::execArgument(program);
    return lines({
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Service"),
        QStringLiteral("TryExec=") + FolderCommandText::desktopValue(program),
        QStringLiteral("MimeType=inode/directory;"),
        QStringLiteral("Actions=tamecaseFolder;tamecaseSubfolders;"),
        QStringLiteral("X-KDE-ServiceTypes=KonqPopupMenu/Plugin"),
        QString(),
        QStringLiteral("[Desktop Action tamecaseFolder]"),
        QStringLiteral("Name=") + FolderCommandText::desktopValue(kPlainName),
        QStringLiteral("Icon=") + kIcon,
        QStringLiteral("Exec=") + FolderCommandText::desktopValue(command + QStringLiteral(" %f")),
        QString(),
        QStringLiteral("[Desktop Action tamecaseSubfolders]"),
        QStringLiteral("Name=") + FolderCommandText::desktopValue(kRecursiveName),
        QStringLiteral("Icon=") + kIcon,
        QStringLiteral("Exec=")
            + FolderCommandText::desktopValue(command + QStringLiteral(" %f ") + kRecursiveSwitch),
    });
}

// Nemo puts each selected path in single quotes (Quote=single, "'" as '\'') and splits the
// line as a shell would, without expanding anything; the program's double quotes read the same.
// It shows the action only while every program of Dependencies (a list: ';' escaped) exists.
QByteArray nemoAction(const QString& program, const QString& name, bool recursive)
{
    QString exec = FolderCommandText::execArgument(program) + QStringLiteral(" %F");
    if (recursive)
        exec += u' ' + kRecursiveSwitch;
    return lines({
        QStringLiteral("[Nemo Action]"),
        QStringLiteral("Name=") + FolderCommandText::desktopValue(withoutAccessKey(name)),
        QStringLiteral("Comment=") + FolderCommandText::desktopValue(withoutAccessKey(name)),
        QStringLiteral("Exec=") + FolderCommandText::desktopValue(exec),
        QStringLiteral("Icon-Name=") + kIcon,
        QStringLiteral("Dependencies=")
            + FolderCommandText::desktopValue(program).replace(u';', QStringLiteral("\\;")) + u';',
        QStringLiteral("Selection=s"),
        QStringLiteral("Extensions=dir;"),
        QStringLiteral("Quote=single"),
    });
}

// Nautilus runs a script in the current folder with the chosen entries as arguments (names
// relative to that folder, or URIs), and their absolute paths, one a line, in
// NAUTILUS_SCRIPT_SELECTED_FILE_PATHS. The argument is preferred (a name may hold a line
// break); the first line of the variable serves when the argument is no local folder, and
// NAUTILUS_SCRIPT_CURRENT_URI (the folder shown) when nothing is chosen.
// Nautilus cannot hide a script, so once the program is removed the script says so in a
// message (a dialog, else a desktop notification) instead of failing without a word.
QByteArray nautilusScript(const QString& program, bool recursive)
{
    return lines({
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("program=") + FolderCommandText::shellWord(program),
        QStringLiteral("if [ ! -x \"$program\" ]; then"),
        QStringLiteral(
            "    message='Tamecase is no longer installed, so this command cannot run. You can delete "
            "it from the scripts folder of the file manager.'"),
        QStringLiteral("    zenity --warning --title=Tamecase --text=\"$message\" 2>/dev/null ||"),
        QStringLiteral("        gdbus call --session --dest org.freedesktop.Notifications"
                       " --object-path /org/freedesktop/Notifications"
                       " --method org.freedesktop.Notifications.Notify"
                       " Tamecase 0 '' Tamecase \"'$message'\" '[]' '{}' 10000 >/dev/null 2>&1 ||"),
        QStringLiteral("        printf '%s\\n' \"$message\" >&2"),
        QStringLiteral("    exit 1"),
        QStringLiteral("fi"),
        QStringLiteral("folder=\"$1\""),
        QStringLiteral("if [ -n \"$folder\" ] && [ -d \"$folder\" ]; then"),
        QStringLiteral("    case \"$folder\" in"),
        QStringLiteral("    /*) ;;"),
        QStringLiteral("    *) folder=\"$PWD/$folder\" ;;"),
        QStringLiteral("    esac"),
        QStringLiteral("else"),
        QStringLiteral("    nl='"),
        QStringLiteral("'"),
        QStringLiteral("    folder=\"${NAUTILUS_SCRIPT_SELECTED_FILE_PATHS%%\"$nl\"*}\""),
        QStringLiteral("fi"),
        // Nothing chosen (a click on a folder's background): the folder shown, from its
        // file:// address, whose %XX escapes are turned back into bytes.
        QStringLiteral(R"(if [ -z "$folder" ]; then)"),
        QStringLiteral(R"(    case "$NAUTILUS_SCRIPT_CURRENT_URI" in)"),
        QStringLiteral(R"(    file:///*))"),
        QStringLiteral(R"(        rest=${NAUTILUS_SCRIPT_CURRENT_URI#file://})"),
        QStringLiteral(R"(        while [ -n "$rest" ]; do)"),
        QStringLiteral(R"(            case "$rest" in)"),
        QStringLiteral(R"(            %[0-9A-Fa-f][0-9A-Fa-f]*))"),
        QStringLiteral(R"(                hex=${rest#%})"),
        QStringLiteral(R"(                rest=${hex#??})"),
        QStringLiteral(R"(                hex=${hex%"$rest"})"),
        QStringLiteral(R"(                byte=$(printf "\\$(printf '%03o' "0x$hex")_"))"),
        QStringLiteral(R"(                folder=$folder${byte%_})"),
        QStringLiteral(R"(                ;;)"),
        QStringLiteral(R"(            *))"),
        QStringLiteral(R"(                next=${rest#?})"),
        QStringLiteral(R"(                folder=$folder${rest%"$next"})"),
        QStringLiteral(R"(                rest=$next)"),
        QStringLiteral(R"(                ;;)"),
        QStringLiteral(R"(            esac)"),
        QStringLiteral(R"(        done)"),
        QStringLiteral(R"(        ;;)"),
        QStringLiteral(R"(    esac)"),
        QStringLiteral(R"(fi)"),
        QStringLiteral("[ -n \"$folder\" ] && [ -d \"$folder\" ] || exit 0"),
        QStringLiteral("exec \"$program\" \"$folder\"") + (recursive ? u' ' + kRecursiveSwitch : QString()),
    });
}

}

namespace FolderCommandText {

QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out;
    if (quote)
        out += u'"';
    for (QChar c : argument) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\';
        if (c == u'%')
            out += u'%';
        out += c;
    }
    if (quote)
        out += u'"';
    return out;
}

QString desktopValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString shellWord(const QString& word)
{
    QString out = word;
    out.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + out + u'\'';
}

}

FolderCommands::FolderCommands(
    FileSystem& fs, SettingsStore& store, const QString& program, const QString& dataHome)
    : m_fs(fs)
    , m_store(store)
    , m_program(program)
    , m_dataHome(dataHome.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                    : dataHome)
{
    while (m_dataHome.size() > 1 && m_dataHome.endsWith(u'/'))
        m_dataHome.chop(1);
}

std::vector<FolderCommands::File> FolderCommands::files() const
{
    const QString scripts = m_dataHome + QStringLiteral("/nautilus/scripts/");
    const QString actions = m_dataHome + QStringLiteral("/nemo/actions/");
    return {
        { m_dataHome + QStringLiteral("/kio/servicemenus/tamecase.desktop"), dolphinServiceMenu(m_program),
            true },
        { scripts + withoutAccessKey(kPlainName), nautilusScript(m_program, false), true },
        { scripts + withoutAccessKey(kRecursiveName), nautilusScript(m_program, true), true },
        { actions + QStringLiteral("tamecase-folder.nemo_action"), nemoAction(m_program, kPlainName, false),
            false },
        { actions + QStringLiteral("tamecase-subfolders.nemo_action"),
            nemoAction(m_program, kRecursiveName, true), false },
    };
}

Error FolderCommands::addFolderCommands()
{
    Error first;
    const auto keep = [&first](const Error& e) {
        if (first.ok() && e.failed())
            first = e;
        return e.ok();
    };
    for (const File& f : files()) {
        const QString folder = f.path.left(f.path.lastIndexOf(u'/') + 1);
        if (keep(m_fs.makeFolder(folder)) && keep(m_fs.replaceFile(f.path, f.content)) && f.executable)
            keep(m_fs.setExecutable(f.path));
    }
    m_store.save(
        ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::ShellExt, QStringLiteral("1"));
    return first;
}

Error FolderCommands::removeFolderCommands()
{
    Error first;
    for (const File& f : files()) {
        if (m_fs.exists(f.path).absent())
            continue;
        if (Error e = m_fs.remove(f.path); e.failed() && first.ok())
            first = e;
    }
    m_store.save(
        ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::ShellExt, QStringLiteral("0"));
    return first;
}
