// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/UpdateFile.h"

#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"

#include <QStringList>

namespace {

// A version number of a line: its leading numeric part, whole; outside 0 to 255 it counts as
// not read, and outOfRange is set.
int versionNumber(const QString& line, bool& outOfRange)
{
    // "3.5" rounds to 4 and "2.5" to 2 under half-even rounding; "256" or "-1" set outOfRange and
    // give 0.
    const double value = Numbers::roundHalfEven(Numbers::leadingNumber(line));
    if (value < 0 || value > 255) {
        outOfRange = true;
        return 0;
    }
    return static_cast<int>(value);
}

}

Version Version::own()
{
    // Each dotted part's leading number is truncated toward zero; a missing part gives 0, so "4.1"
    // becomes 4.1.0.
    const QStringList parts = ProgramInfo::version().split(u'.');
    auto part
        = [&](int i) { return i < parts.size() ? static_cast<int>(Numbers::leadingNumber(parts[i])) : 0; };
    return { part(0), part(1), part(2) };
}

QString Version::text() const
{
    // A non-negative number gets a space in the sign place, so 4, 0, 6 gives " 4. 0. 6"; a
    // negative number shows its minus sign there.
    auto place = [](int n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); };
    return place(major) + u'.' + place(minor) + u'.' + place(revision);
}

namespace UpdateFile {

QString marker()
{
    return QStringLiteral("'tamecase core file");
}

// Only LF ends a line: a CR directly before it is dropped and a lone CR stays inside the line, so
// "a\r\nb" and "a\nb" both give "a\r\nb\r\n".
QString localCopy(const QString& body)
{
    QString copy;
    QString line;
    for (const QChar c : body) {
        if (c != u'\n') {
            line += c;
            continue;
        }
        if (line.endsWith(u'\r'))
            line.chop(1);
        copy += line + QStringLiteral("\r\n");
        line.clear();
    }
    // The last line is read also when it has no line end.
    if (!line.isEmpty())
        copy += line + QStringLiteral("\r\n");
    return copy;
}

// Each line ends at the next CR, and a following LF is skipped; a line end at the very end of the
// copy adds no empty line, because the loop stops there.
Contents read(const QString& copy)
{
    Contents contents;
    int number = 0;
    qsizetype i = 0;
    while (i < copy.size()) {
        qsizetype end = i;
        while (end < copy.size() && copy[end] != u'\r')
            ++end;
        const QString line = copy.mid(i, end - i);
        i = end + 1;
        if (i < copy.size() && copy[i] == u'\n')
            ++i;

        // The whole line must equal the marker; otherwise the copy is returned at once with
        // rejected set and nothing else read.
        if (number == 0) {
            if (line != marker()) {
                contents.rejected = true;
                return contents;
            }
        } else if (!line.startsWith(u'\'')) {
            bool outOfRange = false;
            switch (number) {
            case 1:
            case 2:
            case 3:
                break;
            case 4:
                contents.latest.major = versionNumber(line, outOfRange);
                break;
            case 5:
                contents.latest.minor = versionNumber(line, outOfRange);
                break;
            case 6:
                contents.latest.revision = versionNumber(line, outOfRange);
                break;
            case 7:
                contents.releaseDate = line;
                break;
            default:
                contents.whatsNew += line + QStringLiteral("\r\n");
                break;
            }
            if (outOfRange && contents.badVersionLine == 0) {
                contents.badVersionLine = number;
                contents.badVersionText = line;
            }
        }
        ++number;
    }
    return contents;
}

}

// The checks run in order: a wrong marker wins over a bad number, and a bad number over a missing
// one. Against 1.2.0, a latest of 1.10.0 is Newer, because the parts compare as numbers, not as
// text.
UpdateOutcome UpdateOutcome::judge(const QString& copy, const Version& own)
{
    UpdateOutcome outcome;
    outcome.contents = UpdateFile::read(copy);
    if (outcome.contents.rejected) {
        outcome.kind = Kind::Trashed;
        outcome.message = trashedMessage();
    } else if (outcome.contents.badVersionLine != 0) {
        outcome.kind = Kind::BadVersion;
        outcome.message = badVersionMessage(outcome.contents);
    } else if (outcome.contents.latest == Version {}) {
        outcome.kind = Kind::NoVersion;
        outcome.message = noVersionMessage();
    } else if (own >= outcome.contents.latest) {
        outcome.kind = Kind::MostCurrent;
    } else {
        outcome.kind = Kind::Newer;
    }
    return outcome;
}

QString UpdateOutcome::notConnectedMessage()
{
    return QStringLiteral("It appears that you are not connected to the Internet\r\r"
                          "Please try again later, when you are connected to the internet");
}

QString UpdateOutcome::trashedMessage()
{
    return QStringLiteral("Trashed Responce Received\r\r"
                          " Maybe You Are Not Connected To The Internet\r"
                          "-Please Try Again Later-");
}

QString UpdateOutcome::badVersionMessage(const UpdateFile::Contents& contents)
{
    return QStringLiteral("The update file is damaged: line %1 holds the version number '%2', which is not "
                          "from 0 to 255.")
               .arg(contents.badVersionLine)
               .arg(contents.badVersionText)
        + QStringLiteral("\rPlease try again later");
}

QString UpdateOutcome::noVersionMessage()
{
    return QStringLiteral("Problem connecting to Remote Server.\rPlease try again later");
}

QString UpdateOutcome::mostCurrentText()
{
    return QStringLiteral("You Have The Most Current Version\r\nNo Need To Update");
}
