// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The line end of the program's texts and text files: messages keep their designed CR LF
// joints, and the journal and the log are written with them.
inline const QString kCrLf = QStringLiteral("\r\n");
