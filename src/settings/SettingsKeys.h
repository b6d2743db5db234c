// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Section and key names of the stored settings that more than one part reads or writes.
// Names compare without regard to case; a key is written with this spelling when first created.
namespace SettingsKeys {

// The section of the program's own values.
inline const QString Settings = QStringLiteral("Settings");

// The log's size limit in kilobytes (log style 2), or the number of runs it is kept (style 4).
inline const QString Purgeafter = QStringLiteral("Purgeafter");
// The runs counted since the log was last started anew (log style 4).
inline const QString Logday = QStringLiteral("logday");
// Whether jobs are logged, and the log style (0 to 4).
inline const QString Log = QStringLiteral("Log");
inline const QString Logstyle = QStringLiteral("Logstyle");
// The running total of renamed files.
inline const QString Fcount = QStringLiteral("fcount");
// The folder shown when the program last closed.
inline const QString Path = QStringLiteral("Path");
// Whether the folder commands are offered to the file managers.
inline const QString ShellExt = QStringLiteral("ShellExt");

// The section, under the program file's own name, of the tip of the day.
inline const QString Options = QStringLiteral("Options");
// Whether the tip of the day shows at start (in Options).
inline const QString ShowTips = QStringLiteral("Show Tips at Startup");
// The section of the guider notes the user asked not to see again.
inline const QString HideTips = QStringLiteral("HideTips");

}
