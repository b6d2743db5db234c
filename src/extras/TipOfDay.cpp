// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/TipOfDay.h"

#include "extras/ExtrasSettingsKeys.h"
#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QFile>

namespace {

// The file name appears only in the missing-file text; loadAtStartup and loadTips take their path
// from the caller.
const QString kTipsFileName = QStringLiteral("TIPOFDAY.TXT");

}

TipOfDay::TipOfDay(SettingsStore& store)
    : m_store(store)
{
}

QString TipOfDay::application()
{
    return ProgramInfo::programFileApplication();
}

QString TipOfDay::missingFileText()
{
    return QStringLiteral("That the ") + kTipsFileName + QStringLiteral(" file was not found? ")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("Create a text file named ") + kTipsFileName
        + QStringLiteral(" using NotePad with 1 tip per line. ")
        + QStringLiteral("Then place it in the same directory as the application. ");
}

// Walks the text once and closes a line at each CR or LF, consuming an LF that directly follows a
// CR as part of the same line end, so "a\r\nb" gives two tips while "a\n\nb" gives three, the
// middle one empty.
QStringList TipOfDay::splitLines(const QString& content)
{
    QStringList lines;
    QString line;
    // Only characters after the last line end make a final line: "a\n" gives just "a", and an
    // empty content gives an empty list.
    bool open = false; // characters seen since the last line end
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < content.size() && content[i + 1] == u'\n')
                ++i;
            lines << line;
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines << line;
    return lines;
}

// False only when start-up tips are switched off; a missing file still opens the window, with the
// explaining text in place of a tip.
bool TipOfDay::loadAtStartup(const QString& file)
{
    if (!showAtStartup())
        return false;
    if (!loadTips(file))
        m_text = missingFileText();
    return true;
}

bool TipOfDay::loadTips(const QString& file)
{
    // Returns before m_tips or "TipNo" are touched, so loadAtStartup can put in its own text.
    if (file.isEmpty() || !QFile::exists(file))
        return false;
    QFile in(file);
    // A file that exists but cannot be read gives no tips and no message of its own.
    if (in.open(QIODevice::ReadOnly))
        m_tips << splitLines(QString::fromUtf8(in.readAll()));
    // Runs even when the file could not be opened; with no tips, showNextTip stores "1" and leaves
    // the text unchanged.
    showNextTip();
    return true;
}

void TipOfDay::showNextTip()
{
    // An absent "TipNo" reads as 1, so the first run shows tip 2 whenever the file has at least
    // two lines.
    const double stored = Numbers::leadingNumber(
        m_store.get(application(), SettingsKeys::Options, ExtrasSettingsKeys::TipNo, QStringLiteral("1")));
    // A stored number out of range (hand-edited, negative) starts again at the first tip.
    const double next = Numbers::roundHalfEven(stored + 1);
    // With 5 tips and "TipNo" 5, next is 6, which is past the end, so the count wraps to 1; a
    // stored "2.4" gives next 3.4, which rounds to tip 3.
    int n = 1;
    if (next >= 1 && next <= static_cast<double>(m_tips.size()))
        n = static_cast<int>(next);
    // Saved before anything is displayed, so every call advances the stored number even when no
    // tip can be shown.
    m_store.save(application(), SettingsKeys::Options, ExtrasSettingsKeys::TipNo, QString::number(n));
    m_current = n;
    displayCurrentTip();
}

void TipOfDay::displayCurrentTip()
{
    if (m_tips.isEmpty() || m_current < 1 || m_current > m_tips.size())
        return;
    // m_current counts from 1 and the list from 0.
    m_text = m_tips[m_current - 1];
}

bool TipOfDay::showAtStartup() const
{
    // A value such as "2" also counts as on; the default "1" keeps tips showing until the user
    // switches them off.
    return Numbers::leadingNumber(
               m_store.get(application(), SettingsKeys::Options, SettingsKeys::ShowTips, QStringLiteral("1")))
        != 0;
}

void TipOfDay::setShowAtStartup(bool show)
{
    m_store.save(application(), SettingsKeys::Options, SettingsKeys::ShowTips,
        show ? QStringLiteral("1") : QStringLiteral("0"));
}
