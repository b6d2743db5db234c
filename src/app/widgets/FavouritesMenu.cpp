// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/FavouritesMenu.h"

#include "app/Favourites.h"
#include "app/widgets/MenuCaption.h"

#include <QAction>
#include <QMenu>

FavouritesMenu::FavouritesMenu(Favourites& favourites, QMenu* menu, QAction* first, QObject* parent)
    : QObject(parent)
    , m_favourites(favourites)
    , m_menu(menu)
    , m_first(first)
{
    // Entry 0 is connected once here and survives every rebuild; it emits the folder held in its
    // data.
    connect(m_first, &QAction::triggered, this, [this] { Q_EMIT chosen(m_first->data().toString()); });
}

void FavouritesMenu::rebuildFavouritesMenu()
{
    // Deleting the extra actions also takes them off the menu.
    qDeleteAll(m_more);
    m_more.clear();

    const QStringList favourites = m_favourites.list();
    if (favourites.isEmpty()) {
        m_first->setText(noFavouritesCaption());
        // With no data and disabled, the placeholder cannot be chosen.
        m_first->setData(QVariant());
        m_first->setEnabled(false);
        m_first->setVisible(true);
        return;
    }
    setFavourite(m_first, favourites.first());
    for (qsizetype i = 1; i < favourites.size(); ++i) {
        auto* action = new QAction(m_menu);
        // Every favourite entry shares entry 0's object name.
        action->setObjectName(m_first->objectName());
        setFavourite(action, favourites[i]);
        m_menu->addAction(action);
        connect(
            action, &QAction::triggered, this, [this, action] { Q_EMIT chosen(action->data().toString()); });
        m_more << action;
    }
    m_first->setEnabled(true);
}

QList<QAction*> FavouritesMenu::entries() const
{
    return QList<QAction*>({ m_first }) + m_more;
}

void FavouritesMenu::setFavourite(QAction* action, const QString& folder)
{
    action->setText(menuCaption(folder));
    action->setData(folder);
    action->setVisible(true);
}
