// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QString>

#include <functional>

class Messenger;

// Makes folder the current folder of the main window, or returns why it cannot (76 when it is
// not a folder, 68 when its device is unavailable, otherwise the error of opening it).
using MakeCurrentFolder = std::function<Error(const QString& folder)>;

// Opens a folder chosen from one of the main window's lists (history, favourites). A path
// that is not absolute names no folder of its own and counts as not found (76) without being
// tried. On 76 the messenger shows missingText; on any other failure a message saying that
// the folder cannot be opened and why. On a failure the current folder stays as it was.
// Returns the error.
Error openChosenFolder(const QString& folder, const MakeCurrentFolder& makeCurrent, Messenger& messenger,
    const QString& missingText);

// The message of a chosen folder that exists but cannot be opened.
QString folderUnavailableText(const QString& folder, const Error& e);
