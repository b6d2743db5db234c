// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

class Options;

// The serial counter of a job: initialised at each preview press (and at each folder's first
// row with restartSerialPerFolder), moved by each number taken. The numbers it writes are 16-bit: a number
// outside Min..Max is never written and never wraps; the call that would give it fails instead.
class SerialCounter {
public:
    static constexpr int Min = -32768;
    static constexpr int Max = 32767;

    // Why the last restart() or next() gave no number.
    enum class Fault { None, NotANumber, OutOfRange };

    explicit SerialCounter(const Options& options, const QLocale& locale = QLocale::system());

    // restart() sets the counter to start - step (rounded half to even). next() moves the
    // counter by step (rounded the same way) and returns the number written by the width of
    // options.fieldWidth. serialStart and serialStep are read afresh at every call, each as a
    // whole number in the locale. When start or step is not a number, or the next number lies
    // outside Min..Max, next() returns "", leaves the counter where it was and sets fault();
    // the next good call clears it.
    void restart();
    QString next();

    Fault fault() const { return m_fault; }

    // The row remark for fault() ("" when there is none), for the row that got no number.
    QString remark() const;

    // The last number written (0 before any).
    int16_t value() const { return m_last; }

    // The message that must stop a preview before anything is converted, or "" when serial
    // naming is off or its fields are good. It names the field that is wrong: "Start from" or
    // "Step" when its text is not a number as a whole, "Start from" when the first number of
    // the series would lie outside Min..Max. One line, for a message box or standard error.
    static QString checkFields(const Options& options, const QLocale& locale = QLocale::system());

    // number written by the width text of field: "Exact" (or text that does not begin with a
    // number > 0) gives the sign place, a width gives leading zeros after any minus sign.
    static QString writeNumber(int number, const QString& field);

private:
    const Options& m_options;
    QLocale m_locale;
    double m_counter = 0; // a whole number; only the numbers written must fit 16 bits
    bool m_ready = false; // the last initialisation read both fields
    int16_t m_last = 0;
    Fault m_fault = Fault::None;
};
