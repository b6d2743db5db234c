// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// The program's one way of turning text into numbers.
namespace Numbers {

// The leading numeric part of text: leading spaces skipped, an optional sign, digits and
// an optional fraction after "."; 0 when the text does not begin with a number.
double leadingNumber(const QString& text);

// The whole text as a number in the given locale (spaces around it allowed, a sign
// allowed). ok is false when the text is not a number as a whole.
double wholeNumber(const QString& text, const QLocale& locale, bool* ok);

// Rounds to the nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);

}
