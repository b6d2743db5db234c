// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>
#include <vector>

class FileSystem;

// Per-user text values addressed by application, section and key.
//
// One INI-style file per application name (lower case) in the store's folder,
// $XDG_CONFIG_HOME/Tamecase/ by default. Names compare without regard to case; sections and
// keys keep their creation order; values keep every character. A save changes only the lines
// of the key it sets or deletes (a new key goes after the last key of its section); every other
// byte stays: line ends, comments, blank lines, repeated sections, order. Values are written
// as they are ("key=value", backslashes and all); a value holding line breaks continues on
// lines that begin with "=n" (after a line feed) or "=r" (after a carriage return), which no
// hand-written key line can be. A key in a section that appears twice is read from its first
// occurrence. Every change re-reads the file and writes it atomically under a
// lock, so two processes never lose each other's writes. Lines that cannot be read are kept
// as they are and never stop the program. Every byte is read and written through the file
// system given to the constructor.
class SettingsStore {
public:
    using Pairs = std::vector<std::pair<QString, QString>>;

    // A store in the user's folder, $XDG_CONFIG_HOME/Tamecase/.
    explicit SettingsStore(FileSystem& fs);
    SettingsStore(FileSystem& fs, const QString& folder);

    QString folder() const { return m_folder; }
    QString fileOf(const QString& application) const;

    // Creates section and key as needed; returns false when the file cannot be written.
    bool save(const QString& application, const QString& section, const QString& key, const QString& value);

    // The stored text, or def when the key is absent.
    QString get(const QString& application, const QString& section, const QString& key,
        const QString& def = QString()) const;

    // The section's pairs in creation order; empty when the section is absent or empty.
    Pairs getAll(const QString& application, const QString& section) const;

    // Removes one key, or the whole section when key is empty. Absent names do nothing.
    bool remove(const QString& application, const QString& section, const QString& key = QString());

private:
    FileSystem& m_fs;
    QString m_folder;
};
