// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "job/JobDriver.h"
#include "job/JobList.h"
#include "platform/FileSystem.h"
#include "rules/Converter.h"
#include "settings/Options.h"

#include <QStringList>

// One Converter with its own options (their defaults until a test sets them), job state, the
// real file system, a scripted messenger and no progress report. Options may change at
// any time: the converter reads them at each call.
struct ConverterRig {
    Options options;
    JobState state;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    ScriptedMessenger messenger;
    Converter converter { options, state, fs, messenger };

    // The case rules out of the way: "Leave as is", no capitals after separators, extension kept.
    void keepCase()
    {
        options.nameCase.set(4);
        options.capsAfter.set(false);
        options.extensionCase.set(2);
    }

    // Names that are the serial number alone, written "Exact"; the case rules out of the way.
    void plainSerial()
    {
        keepCase();
        options.serialNaming.set(true);
        options.fieldWidth.set(QStringLiteral("Exact"));
    }

    // Opens a pass as the preview does: the serial counter initialised, then the reset call.
    void startPass(bool suggest = false)
    {
        converter.serial().restart();
        converter.convert(QString(), QString(), suggest, false, true);
    }

    // A whole pass over jobs, every row in order, with the folder starts the driver computes
    // (left in state.startsFolder): the new names.
    QStringList previewPass(const JobList& jobs, bool suggest = false)
    {
        state.startsFolder = JobDriver::computeStartsFolder(jobs);
        startPass(suggest);
        QStringList names;
        for (int i = 0; i < jobs.count(); ++i)
            names << converter.convert(jobs[i].path, jobs[i].originalName, suggest,
                state.startsFolder[static_cast<size_t>(i) + 1], false);
        return names;
    }
};

// The files of a holiday folder: "Holiday 001.jpg" to "Holiday 014.jpg", then "notes.txt". Its
// suggestion is "Holiday " (14 against 1).
inline QStringList holidayFiles()
{
    QStringList out;
    for (int i = 1; i <= 14; ++i)
        out << QStringLiteral("Holiday %1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    return out << QStringLiteral("notes.txt");
}

// A job over two folders made under root: "trip/" with holidayFiles(), all of them in the job,
// then "scans/" with "001.jpg" and "002.jpg", of which "001.jpg" is in the job. The scans
// folder gives no stem of its own: its suggestion is prefixText.
struct HolidayJob {
    explicit HolidayJob(const QString& root)
        : trip(root + QStringLiteral("/trip/"))
        , scans(root + QStringLiteral("/scans/"))
    {
        for (const QString& name : holidayFiles()) {
            makeFile(trip + name);
            jobs.append(name, trip);
        }
        makeFile(scans + QStringLiteral("001.jpg"));
        makeFile(scans + QStringLiteral("002.jpg"));
        jobs.append(QStringLiteral("001.jpg"), scans);
    }

    QString trip;
    QString scans;
    JobList jobs;
};
