// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/DriveList.h"

DriveList::DriveList(FileSystem& fs, QWidget* parent)
    : QComboBox(parent)
    , m_fs(fs)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // It has no caption on screen; screen readers announce it by this name.
    setAccessibleName(QStringLiteral("Drive"));
    fill();
}

void DriveList::fill()
{
    m_volumes = mountedVolumes(m_fs);
    QSignalBlocker block(this);
    clear();
    // Drawn at 1x and 2x, so it stays sharp on a HiDPI screen.
    const QIcon icon(QStringLiteral(":/tamecase/drive.png"));
    for (const Volume& v : m_volumes)
        addItem(icon, v.caption(), v.root);
}

void DriveList::selectDriveOf(const QString& folder)
{
    QSignalBlocker block(this);
    setCurrentIndex(volumeOf(folder, m_volumes));
}

QString DriveList::rootAt(int index) const
{
    return itemData(index).toString();
}
