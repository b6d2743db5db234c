#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

class Options;

// The serial counter of a job: 16-bit, initialised at each preview press (and at each
// folder's first row with chkRestart), moved by each number taken.
class SerialCounter {
public:
    explicit SerialCounter(const Options& options, const QLocale& locale = QLocale::system());

    // With init true: initialises the counter and returns "". Otherwise advances it and
    // returns the number written by the width of options.field. str1 is not used.
    QString AutoSerial(const QString& str1, bool init);

    int16_t value() const { return m_counter; }

private:
    const Options& m_options;
    QLocale m_locale;
    int16_t m_counter = 0;
};
