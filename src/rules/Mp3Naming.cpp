#include "rules/Mp3Naming.h"

#include "rules/MP3TagEditor.h"
#include "settings/Options.h"

QString mp3name(const QString& stem, const QString&, const Options&, MP3TagEditor&)
{
    return stem;
}
