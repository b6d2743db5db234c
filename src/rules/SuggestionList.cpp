#include "rules/SuggestionList.h"

#include "platform/FileSystem.h"
#include "settings/Options.h"

QString stripDigits(const QString& name)
{
    return name;
}

QString AutoSuggest(const QString&, const Options&, FileSystem&)
{
    return QString();
}
