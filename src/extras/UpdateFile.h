// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A version of the program: major, minor and revision, each 0 to 255.
struct Version {
    int major = 0;
    int minor = 0;
    int revision = 0;

    // The program's own version, from its build.
    static Version own();

    // Each number in decimal after one space (the sign place), joined by ".": " 4. 0. 6".
    QString text() const;

    // Compares major first, then minor, then revision.
    friend auto operator<=>(const Version&, const Version&) = default;
};

// The update file as published on the web site and its local copy "update.txt".
//
// Published: lines ended by LF. Line 0 is the marker; lines 1 to 3 are not read; lines 4, 5
// and 6 hold the latest major, minor and revision; line 7 the release date; lines 8 on the
// what's-new text. From line 4 on, a line beginning with an apostrophe is a comment: its
// value is not taken.
namespace UpdateFile {

QString marker(); // "'tamecase core file"

// The local copy of a published body: every line, written with CR LF; the last line counts
// also without a line end. A CR right before the LF belongs to the line end, so a file
// published with CR LF ends reads like one with LF ends.
QString localCopy(const QString& body);

struct Contents {
    bool rejected = false; // there is a line 0 and it is not exactly the marker (letter case counts)
    Version latest; // a number that was not read, or lies outside 0 to 255, stays 0
    int badVersionLine = 0; // the first of lines 4 to 6 whose number lies outside 0 to 255
    QString badVersionText; // that line
    QString releaseDate;
    QString whatsNew; // every line followed by CR LF
};

// Reads a local copy, a line ending at CR or at CR LF. Reading stops after line 0 when it is
// not the marker. An empty copy (a body without a line feed) is not rejected: it holds no
// version.
Contents read(const QString& copy);

}

// What one check found, and what the update window shows for it.
struct UpdateOutcome {
    enum class Kind {
        NotConnected, // the connection test said no; nothing fetched
        FetchFailed, // the fetch or the local copy failed; message names the cause
        Trashed, // line 0 is not the marker
        BadVersion, // a version number lies outside 0 to 255; message names it
        NoVersion, // no version number read: " 0. 0. 0"
        MostCurrent, // the program is not older than the latest version
        Newer, // a newer version was published
    };

    Kind kind = Kind::NotConnected;
    UpdateFile::Contents contents;
    QString message; // the message box to show; empty for MostCurrent and Newer

    // Judges a local copy against the program's version own.
    static UpdateOutcome judge(const QString& copy, const Version& own);

    static QString notConnectedMessage();
    static QString trashedMessage();
    static QString noVersionMessage();
    static QString badVersionMessage(const UpdateFile::Contents& contents);
    static QString mostCurrentText(); // for the what's-new box
};
