// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/SerialCounter.h"

#include "platform/Numbers.h"
#include "settings/Options.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Names are cut to 215 characters later on; this only keeps a mistyped width from asking
// for gigabytes of zeros.
constexpr int kMaxWidth = 32767;

// Tests the double before next() casts it to int16_t, so that only values within Min..Max ever
// reach the cast.
bool inRange(double number)
{
    return number >= SerialCounter::Min && number <= SerialCounter::Max; // false for NaN
}

}

SerialCounter::SerialCounter(const Options& options, const QLocale& locale)
    : m_options(options)
    , m_locale(locale)
{
}

void SerialCounter::restart()
{
    bool stepOk = false;
    // Both fields are parsed again at each restart. If either fails, m_counter keeps its old
    // value, and m_ready stays false, so every next() fails until a later restart reads both.
    const double step = Numbers::wholeNumber(m_options.serialStep(), m_locale, &stepOk);
    bool startOk = false;
    const double start = Numbers::wholeNumber(m_options.serialStart(), m_locale, &startOk);
    m_ready = startOk && stepOk;
    m_fault = m_ready ? Fault::None : Fault::NotANumber;
    // The counter is set one step behind start, so the first next() lands on start: start 5, step
    // 2 gives a counter of 3, then 5.
    if (m_ready)
        m_counter = Numbers::roundHalfEven(start - step);
}

QString SerialCounter::next()
{
    bool stepOk = false;
    // Step is read again at every call, so a changed Step applies to the very next number without
    // a restart.
    const double step = Numbers::wholeNumber(m_options.serialStep(), m_locale, &stepOk);
    if (!m_ready || !stepOk) {
        m_fault = Fault::NotANumber;
        return QString();
    }
    // With a fractional step the result drifts from plain addition: start 1, step 1.5 gives a
    // counter of roundHalfEven(-0.5) = 0, then roundHalfEven(1.5) = 2 as the first number.
    const double next = Numbers::roundHalfEven(m_counter + step);
    // On failure m_counter and m_last stay as they were, so a later call with another step can
    // come back into range.
    if (!inRange(next)) {
        m_fault = Fault::OutOfRange;
        return QString();
    }
    m_fault = Fault::None;
    m_counter = next;
    // The cast is exact here, because next is a whole number that inRange has placed within
    // Min..Max.
    m_last = static_cast<int16_t>(next);
    return writeNumber(m_last, m_options.fieldWidth());
}

QString SerialCounter::remark() const
{
    switch (m_fault) {
    case Fault::NotANumber:
        return QStringLiteral("ERR: Serial Start/Step Is Not A Number");
    case Fault::OutOfRange:
        return QStringLiteral("ERR: Serial Number Out Of Range -32768 To 32767");
    case Fault::None:
        break;
    }
    return QString();
}

QString SerialCounter::checkFields(const Options& options, const QLocale& locale)
{
    if (!options.serialNaming())
        return QString();
    bool ok = false;
    const double start = Numbers::wholeNumber(options.serialStart(), locale, &ok);
    if (!ok)
        return QStringLiteral(
            "The serial number \"Start from\" is not a number. Enter a number from -32768 to 32767.");
    const double step = Numbers::wholeNumber(options.serialStep(), locale, &ok);
    if (!ok)
        return QStringLiteral("The serial number \"Step\" is not a number. Enter a number such as 1 or -2.");
    // The first number as the counter computes it: with a fractional step it may differ from start.
    const double first = Numbers::roundHalfEven(Numbers::roundHalfEven(start - step) + step);
    if (!inRange(first))
        return QStringLiteral("The serial number \"Start from\" is outside the range -32768 to 32767.");
    return QString();
}

QString SerialCounter::writeNumber(int number, const QString& field)
{
    const double lead = Numbers::leadingNumber(field);
    // A non-negative number gets a space in the sign place: 5 gives " 5" and -5 gives "-5". NaN
    // from a field without a leading number also fails this test.
    if (!(lead > 0))
        return number < 0 ? QString::number(number) : u' ' + QString::number(number);
    // The width counts digits only; the sign is added afterwards. With field "3", -7 pads "7" to
    // "007" and then gives "-007".
    const int width = static_cast<int>(std::min<double>(Numbers::roundHalfEven(lead), kMaxWidth));
    QString digits = QString::number(std::abs(number));
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), u'0'));
    return number < 0 ? u'-' + digits : digits;
}
