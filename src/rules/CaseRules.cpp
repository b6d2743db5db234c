#include "rules/CaseRules.h"

namespace CaseRules {

QString filecase(const QString& stem, int)
{
    return stem;
}

QString MidCAPS(const QString& stem, const QStringList&)
{
    return stem;
}

QString extensionCase(const QString& extension, int)
{
    return extension;
}

}
