// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"
#include "platform/FileSystem.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

class JobList;
class Messenger;
class Options;
class SettingsStore;

// The job log "Tamecase.log": a text for people, one block per renaming job, oldest first,
// in UTF-8 with CR LF line ends. The program never reads it back.
//
// The log lives in the folder given to the constructor (the data folder in the program, a
// temporary folder in tests), which is created when first needed; every byte of it is written
// through fs. The log style is read from the options (limitLogSize, logStyle) and the stored
// settings "Purgeafter" and "logday" of section "Settings" at the moment of writing.
class JobLog {
public:
    JobLog(FileSystem& fs, const QString& folder, SettingsStore& store);

    static QString fileName() { return QStringLiteral("Tamecase.log"); }
    QString path() const { return m_path; }

    // The View Log command is enabled exactly when this is true.
    bool exists() const;

    // Writes the block of the job whose rows list holds after its renaming pass, appended or
    // into a new log by the log style. Under the style that counts runs, "logday" is set back
    // to "1" once the new log is written. A new log that cannot be written leaves the old one
    // as it was.
    Error log(const JobList& list, const Options& options, const QLocale& locale, const QDateTime& now);

    // log() with the user's formats and the current time; on failure tells the user through
    // messenger (failureText). Returns exists(): the enabled state of the View Log command.
    bool log(const JobList& list, const Options& options, Messenger& messenger);

    // The message for a log that could not be written: the job itself is done.
    QString failureText(const Error& error) const;

    // One block as it is written, in pieces (blockChunks) or whole (block): UTF-8, every line
    // ended by CR LF.
    static FileSystem::ChunkSource blockChunks(
        const JobList& list, const Options& options, const QLocale& locale, const QDateTime& now);
    static QByteArray block(
        const JobList& list, const Options& options, const QLocale& locale, const QDateTime& now);

    // The numbered option lines' texts, in order, without their numbers (the option table's
    // log lines); empty when no advanced option was on.
    static QStringList optionTexts(const Options& options);

    // The time as the locale writes it with hours, minutes and seconds (no time zone).
    static QString timeText(const QLocale& locale, const QTime& time);

private:
    // Whether the log style asks for a new, empty log now.
    bool startsAnew(const Options& options, const QLocale& locale) const;

    FileSystem& m_fs;
    QString m_folder;
    QString m_path;
    SettingsStore& m_store;
};
