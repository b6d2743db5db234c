// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Volumes.h"

#include "platform/FileSystem.h"

#include <QStorageInfo>

QString Volume::caption() const
{
    // Root "/media/usb" with label "DATA" gives "/media/usb  [DATA]"; with no label, just
    // "/media/usb".
    return label.isEmpty() ? root : root + QStringLiteral("  [") + label + u']';
}

std::vector<Volume> mountedVolumes(FileSystem& fs)
{
    std::vector<Volume> real, other;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& v : volumes) {
        if (!v.isValid() || !v.isReady() || !fs.isFolder(v.rootPath()))
            continue;
        Volume volume { v.rootPath(), v.name() };
        (v.device().startsWith("/dev/") ? real : other).push_back(volume);
    }
    // Appending keeps each group in the order mountedVolumes returned them, with device-backed
    // volumes first.
    real.insert(real.end(), other.begin(), other.end());
    return real;
}

int volumeOf(const QString& path, const std::vector<Volume>& volumes)
{
    int best = -1;
    qsizetype bestLength = -1;
    for (size_t i = 0; i < volumes.size(); ++i) {
        const QString& root = volumes[i].root;
        // Root "/home" holds "/home" and "/home/u" but not "/homework"; "/" holds every path, yet
        // a longer root that also holds it wins.
        const bool holds = root == QLatin1String("/") || path == root || path.startsWith(root + u'/');
        if (holds && root.size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = root.size();
        }
    }
    return best;
}

Error checkFolder(FileSystem& fs, const QString& folder)
{
    const QString op = QStringLiteral("folder");
    if (folder.isEmpty() || !fs.isFolder(folder))
        return makeError(ErrorNumber::PathNotFound, op, QStringLiteral("Path not found"));
    const QStorageInfo volume(folder);
    if (!volume.isValid() || !volume.isReady())
        return makeError(ErrorNumber::DeviceUnavailable, op, QStringLiteral("Device unavailable"));
    // Listing the folder is the last test: the callback keeps no entry, and the listing's Error is
    // the result, so a folder the user may not read fails here.
    return fs.list(folder, QString(), -1, [](const ListedEntry&) { return false; });
}
