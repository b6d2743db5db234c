// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

#include <vector>

class FileSystem;
class SettingsStore;

// The two folder commands "Tamecase Files of This &Folder" and "Tamecase Files of This Folder
// and &Subfolders", offered to the file managers as files of their own below the user's data
// home ($XDG_DATA_HOME): a Dolphin service menu with both actions, two Nautilus scripts and two
// Nemo actions. Each runs the program by its absolute path with the chosen folder as one
// argument, followed by "/r" for the recursive command; the folder's name never passes
// through a shell's word splitting or expansion.
class FolderCommands {
public:
    struct File {
        QString path; // absolute
        QByteArray content;
        bool executable = false;
    };

    // program: the absolute path of the program file the commands run. dataHome: the user's
    // data home, without a trailing "/"; empty means $XDG_DATA_HOME (or its default).
    FolderCommands(
        FileSystem& fs, SettingsStore& store, const QString& program, const QString& dataHome = QString());

    // Writes every file whole, with the run bits its file manager wants, then stores
    // "ShellExt" "1". Returns the first failure; the other files are still written and the
    // setting is stored all the same.
    Error addFolderCommands();

    // Removes exactly the files addFolderCommands writes (absent ones are no failure), then stores
    // "ShellExt" "0". Returns the first failure, after trying every file.
    Error removeFolderCommands();

    // The files addFolderCommands writes, with their content.
    std::vector<File> files() const;

private:
    FileSystem& m_fs;
    SettingsStore& m_store;
    QString m_program;
    QString m_dataHome;
};

namespace FolderCommandText {

// One argument of a Desktop Entry Exec line: left bare when it holds no reserved character,
// otherwise in double quotes with '"', '`', '$' and '\' escaped by a backslash; '%' doubled.
QString execArgument(const QString& argument);

// A value as a desktop file stores it: '\' doubled, line breaks, tabs and CR escaped, a
// leading space as "\s".
QString desktopValue(const QString& value);

// A POSIX shell word in single quotes, every "'" written as '\''.
QString shellWord(const QString& word);

}
