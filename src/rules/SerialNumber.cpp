/*
 * Builds a SerialCounter that keeps the options and locale it is given for its later calls.
 */
#include "rules/SerialNumber.h"

#include "settings/Options.h"

SerialCounter::SerialCounter(const Options& options, const QLocale& locale)
    : m_options(options)
    , m_locale(locale)
{
}

QString SerialCounter::AutoSerial(const QString&, bool)
{
    return QString();
}
