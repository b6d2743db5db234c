// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QString>

#include <vector>

class FileSystem;

// A mounted volume as the drive list shows it.
struct Volume {
    QString root; // its mount point, without a trailing "/" except for "/" itself
    QString label; // the file system's label; may be empty

    // "root" or "root  [label]".
    QString caption() const;
};

// The mounted volumes that are valid and ready and whose root is a folder (not a single file
// mounted in place): real file systems (those on a device under /dev/) first, then the
// others, each group in mount order.
std::vector<Volume> mountedVolumes(FileSystem& fs);

// The index of the volume whose root is the longest prefix of path (a whole folder name at
// a time), or -1 when no volume holds it.
int volumeOf(const QString& path, const std::vector<Volume>& volumes);

// Whether folder can become the current folder: no error; 76 (path not found) when it does
// not exist or is not a folder; 68 (device unavailable) when its volume is not mounted or not
// ready; otherwise the error of opening it (70 when the user may not read it).
Error checkFolder(FileSystem& fs, const QString& folder);
