// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FolderHistory.h"

#include "app/AppSettingsKeys.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsStore.h"

namespace {

QString slotKey(int i)
{
    return AppSettingsKeys::HistorySlotPrefix + QString::number(i);
}

bool isSlotKey(const QString& key)
{
    for (int i = 0; i < FolderHistory::Slots; ++i) {
        // The comparison ignores case, so "FILE2" counts as a slot and is kept, while "file4"
        // matches none of "file0" to "file3" and is deleted.
        if (key.compare(slotKey(i), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}

FolderHistory::FolderHistory(SettingsStore& store, Messenger& messenger)
    : m_store(store)
    , m_messenger(messenger)
{
}

FolderHistory::MenuUpdate FolderHistory::addToHistory(const QString& path)
{
    const QString app = ProgramInfo::application();
    const QString& history = AppSettingsKeys::History;
    MenuUpdate update;
    // The section is empty, so hide is set. With no path, the function returns before writing, and
    // the section stays empty.
    if (m_store.getAll(app, history).empty()) {
        update.hide = true;
        if (path.isEmpty())
            return update;
    }

    for (int i = 0; i < Slots; ++i) {
        // Absent or empty slots are set to "", so all four keys exist before the cleanup and the
        // shift read them.
        if (m_store.get(app, history, slotKey(i)).isEmpty())
            m_store.save(app, history, slotKey(i), QString());
    }
    // Only the four slots stay: "file4" and above, and any other key, would show as entries
    // of their own and move down as a fifth slot.
    for (const auto& pair : m_store.getAll(app, history)) {
        if (!isSlotKey(pair.first))
            m_store.remove(app, history, pair.first);
    }

    if (!path.isEmpty()) {
        // The shift starts from the back. With i = 2, file2 is copied to file3 and the old file3
        // is dropped; then file1 goes to file2 and file0 to file1. Each slot is copied before it
        // is overwritten.
        for (int i = Slots - 2; i >= 0; --i)
            m_store.save(app, history, slotKey(i + 1), m_store.get(app, history, slotKey(i)));
        m_store.save(app, history, slotKey(0), path);
    }

    const SettingsStore::Pairs pairs = m_store.getAll(app, history);
    // position is the index in getAll's order, not the digit of the key; the two match only when
    // the store lists file0 to file3 in that order.
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Empty slots are left out, so the menu leaves those entries as they were.
        if (!pairs[i].second.isEmpty())
            update.show.push_back({ static_cast<int>(i), pairs[i].second });
    }
    return update;
}

QStringList FolderHistory::folders() const
{
    QStringList out;
    for (int i = 0; i < Slots; ++i)
        out << m_store.get(ProgramInfo::application(), AppSettingsKeys::History, slotKey(i));
    return out;
}

Error FolderHistory::open(const QString& folder, const MakeCurrentFolder& makeCurrent)
{
    return openChosenFolder(folder, makeCurrent, m_messenger, missingText(folder));
}

QString FolderHistory::missingText(const QString& folder)
{
    return QStringLiteral("The path ") + folder + QStringLiteral(" does not exist any more")
        + QStringLiteral("\rIt may have been moved or deleted");
}
