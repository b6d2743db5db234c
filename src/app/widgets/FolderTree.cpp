// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/FolderTree.h"

#include "platform/FileSystem.h"

#include <QHeaderView>
#include <QStyle>

namespace {

// Each item keeps its full path in this role, while its text shows only the last part.
constexpr int PathRole = Qt::UserRole;

}

FolderTree::FolderTree(FileSystem& fs, QWidget* parent)
    : QTreeWidget(parent)
    , m_fs(fs)
{
    setHeaderHidden(true);
    // It has no caption on screen; screen readers announce it by this name.
    setAccessibleName(QStringLiteral("Folder"));
    setColumnCount(1);
    // Expanding is left to refresh, which opens every branch; the user cannot collapse or expand
    // one.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setIndentation(14);
    setExpandsOnDoubleClick(false);
    setItemsExpandable(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString folder = pathOf(item);
        if (!folder.isEmpty())
            Q_EMIT folderOpened(folder);
    });
}

QString FolderTree::pathOf(const QTreeWidgetItem* item)
{
    // A null item gives an empty path.
    return item ? item->data(0, PathRole).toString() : QString();
}

void FolderTree::setPath(const QString& folder)
{
    m_path = folder;
    // The listing error is dropped here.
    refresh();
}

Error FolderTree::refresh()
{
    setUpdatesEnabled(false);
    clear();
    // An empty path leaves the tree empty and reports no error.
    if (m_path.isEmpty()) {
        setUpdatesEnabled(true);
        return {};
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // "/home/ann" gives the chain "/", "home" (/home), "ann" (/home/ann). SkipEmptyParts leaves
    // "/" alone as the current item.
    QTreeWidgetItem* item = new QTreeWidgetItem(this, { QStringLiteral("/") });
    item->setData(0, PathRole, QStringLiteral("/"));
    item->setIcon(0, open);
    QString walked;
    const QStringList parts = m_path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        walked += u'/' + part;
        item = new QTreeWidgetItem(item, { part });
        item->setData(0, PathRole, walked);
        item->setIcon(0, open);
    }
    QTreeWidgetItem* current = item;

    QStringList children;
    const Error listed = m_fs.listInOrder(m_path, QString(), Attribute::Directory, [&](const ListedEntry& e) {
        // Only entries flagged as directories are kept.
        if (e.attributes & Attribute::Directory)
            children << e.name;
        return true;
    });
    // At the root the prefix stays "/", so a child is "/tmp", not "//tmp".
    const QString prefix = m_path == QLatin1String("/") ? m_path : m_path + u'/';
    QList<QTreeWidgetItem*> items;
    items.reserve(children.size());
    for (const QString& name : children) {
        auto* child = new QTreeWidgetItem({ name });
        child->setData(0, PathRole, QString(prefix + name));
        child->setIcon(0, closed);
        items << child;
    }
    // All children are added in one call. On a listing error, the chain is still shown with
    // whatever was listed.
    current->addChildren(items);

    expandAll();
    setCurrentItem(current);
    QFont bold = current->font(0);
    bold.setBold(true);
    current->setFont(0, bold);
    setUpdatesEnabled(true);
    // Scrolls after updates are back on, so the current folder ends up centred.
    scrollToItem(current, QAbstractItemView::PositionAtCenter);
    return listed;
}
