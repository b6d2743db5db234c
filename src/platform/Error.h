// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A numbered error of a file or system operation. Handlers decide by number.
struct Error {
    int number = 0; // 0: no error
    QString source; // the operation that failed
    QString description;

    bool ok() const { return number == 0; }
    bool failed() const { return number != 0; }
};

namespace ErrorNumber {
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int DeviceIo = 57;
constexpr int FileExists = 58;
constexpr int DiskFull = 61;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int OutOfMemory = 31001;
}

// Maps errno onto the numbered errors. folderOnTheWay tells ENOENT/ENOTDIR about a
// folder in the path (76) from a missing entry itself (53).
Error errorFromErrno(int err, const QString& operation, bool folderOnTheWay = false);

// An error with a number and a description of our own (for refused names and the like).
Error makeError(int number, const QString& operation, const QString& description = QString());
