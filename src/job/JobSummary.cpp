// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobSummary.h"

#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <charconv>
#include <cmath>

QString JobSummary::caption(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Total files in selected path:");
    case 1:
        return QStringLiteral("Total files selected by user:");
    case 2:
        return QStringLiteral("Total files actually renamed:");
    case 3:
        return QStringLiteral("Preview built in:");
    case 4:
        return QStringLiteral("Final renaming in:");
    case 5:
        return QStringLiteral("Total processing saved:");
    default:
        return QString();
    }
}

QString JobSummary::value(int index, const QLocale& locale) const
{
    switch (index) {
    case 0:
        return QString::number(listed);
    case 1:
        return QString::number(selected);
    case 2:
        return QString::number(renamed);
    case 3:
        return secondsText(previewSeconds, locale);
    case 4:
        return secondsText(renameSeconds, locale);
    case 5:
        return percentText(savedPercent(), locale);
    default:
        return QString();
    }
}

double JobSummary::savedPercent() const
{
    if (selected == 0)
        return 100;
    return 100.0 - static_cast<double>(renamed) / selected * 100.0;
}

QString JobSummary::percentText(double percent, const QLocale& locale)
{
    const double hundredths = std::round(percent * 100.0);
    QString text = QString::number(hundredths / 100.0, 'f', 2);
    if (text.endsWith(u'0'))
        text.chop(1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    text.replace(u'.', locale.decimalPoint());
    return text + u'%';
}

QString JobSummary::secondsText(float seconds, const QLocale& locale)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(u'.', locale.decimalPoint());
    return text + QStringLiteral(" seconds");
}

qint64 JobSummary::addToFileCount(SettingsStore& store, int renamed)
{
    const QString app = ProgramInfo::application();
    const QString& section = SettingsKeys::Settings;
    const QString& key = SettingsKeys::Fcount;
    const qint64 total
        = static_cast<qint64>(Numbers::leadingNumber(store.get(app, section, key, QStringLiteral("0"))))
        + renamed;
    store.save(app, section, key, QString::number(total));
    return total;
}
