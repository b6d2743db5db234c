#include "rules/CleanupRules.h"

#include "platform/Messenger.h"
#include "settings/Options.h"

namespace CleanupRules {

QString nodigits(const QString& stem)
{
    return stem;
}

QString nobadchar(const QString& stem, Options&)
{
    return stem;
}

QString stripLeading(const QString& stem, const QString&)
{
    return stem;
}

QString stripTrailing(const QString& stem, const QString&)
{
    return stem;
}

QString goodspace(const QString& name)
{
    return name;
}

QString stripLeadingSpaces(const QString& name)
{
    return name;
}

QString chkIllegal(const QString& final, const QString&, const Options&, Messenger&)
{
    return final;
}

}
