#pragma once

#include <QString>

class Options;
class Messenger;

namespace CleanupRules {

// The stem without the digits 0 to 9.
QString nodigits(const QString& stem);

// The stem with options.ReplaceList applied; clears options.chkreplace when the list is empty.
QString nobadchar(const QString& stem, Options& options);

// The stem without its first (stripLeading) or last (stripTrailing) N characters, N the
// leading number of countText.
QString stripLeading(const QString& stem, const QString& countText);
QString stripTrailing(const QString& stem, const QString& countText);

// Each run of spaces becomes one space.
QString goodspace(const QString& name);

// The name without the spaces at its start.
QString stripLeadingSpaces(const QString& name);

// The length limit and the illegal characters, run on every name: final cut to 215
// characters, illegal characters replaced by options.txtIllegal; when options.chkIllegal is
// clear and a character was replaced, the message is shown and source is returned.
QString chkIllegal(const QString& final, const QString& source, const Options& options, Messenger& messenger);

}
