// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Volumes.h"

#include <QComboBox>

#include <vector>

class FileSystem;

// A drive list (Drive1): the mounted volumes, each by its root and label. Choosing one is
// reported by QComboBox::activated; the owner moves its folder tree to rootAt(index).
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(FileSystem& fs, QWidget* parent = nullptr);

    // Lists the mounted volumes again. Emits nothing.
    void fill();
    // Selects the volume that holds folder (none when no volume does). Emits nothing.
    void selectDriveOf(const QString& folder);
    // The root of the volume at index.
    QString rootAt(int index) const;

private:
    FileSystem& m_fs;
    std::vector<Volume> m_volumes;
};
