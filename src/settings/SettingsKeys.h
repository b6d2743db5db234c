// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Section and key names of the stored settings that more than one part reads or writes.
// Names compare without regard to case; a key is written with this spelling when first created.
namespace SettingsKeys {

// The section of the program's own values.
inline const QString Settings = QStringLiteral("Settings");
// The section of the options stored under the program file's application
// (ProgramInfo::programFileApplication()).
inline const QString Options = QStringLiteral("Options");
// The section of the silenced guider notes: a note's number as the key, "1" when it is silenced.
inline const QString HideTips = QStringLiteral("HideTips");

// Whether the tip of the day opens at start-up (section Options; written "0" or "1").
inline const QString ShowTips = QStringLiteral("Show Tips at Startup");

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

}
