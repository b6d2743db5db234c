#pragma once

#include <QString>
#include <QStringList>

namespace CaseRules {

// The stem with the case that optcase (0 to 4; anything else: unchanged) selects.
QString filecase(const QString& stem, int optcase);

// The stem with its first character, and every character after one of caps, in upper case.
QString MidCAPS(const QString& stem, const QStringList& caps);

// The extension (dot included) by Option1: 0 lower, 1 upper, anything else unchanged.
QString extensionCase(const QString& extension, int option1);

}
