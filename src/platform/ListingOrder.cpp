// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ListingOrder.h"

#include "platform/CaseMapping.h"

#include <algorithm>

namespace ListingOrder {

namespace {

// An entry with its upper-cased name, worked out once for a whole sort.
struct Keyed {
    QString upper; // empty for a name that is not valid UTF-8
    const ListedEntry* entry;
};

bool isUndecodable(const ListedEntry& e)
{
    return !e.undecodedName.isEmpty();
}

QByteArray bytesOf(const ListedEntry& e)
{
    return isUndecodable(e) ? e.undecodedName : e.name.toUtf8();
}

Keyed keyed(const ListedEntry& e)
{
    return { isUndecodable(e) ? QString() : CaseMapping::mapAll(e.name, CaseMapping::Mapping::Upper), &e };
}

bool keyedBefore(const Keyed& a, const Keyed& b)
{
    const bool aUndecodable = isUndecodable(*a.entry);
    const bool bUndecodable = isUndecodable(*b.entry);
    if (aUndecodable != bUndecodable)
        return bUndecodable;
    if (!aUndecodable) {
        // Code units, not code points: QString::compare with case compares the units as numbers.
        const int order = QString::compare(a.upper, b.upper, Qt::CaseSensitive);
        if (order != 0)
            return order < 0;
        if (a.entry->name == b.entry->name)
            return false;
    }
    // Bytes compare unsigned.
    return bytesOf(*a.entry) < bytesOf(*b.entry);
}

}

bool before(const ListedEntry& a, const ListedEntry& b)
{
    return keyedBefore(keyed(a), keyed(b));
}

void sort(std::vector<ListedEntry>& entries)
{
    std::vector<Keyed> keys;
    keys.reserve(entries.size());
    for (const ListedEntry& e : entries)
        keys.push_back(keyed(e));
    std::sort(keys.begin(), keys.end(), keyedBefore);
    // The entries are put in order where they stand, one cycle of the permutation at a time, so
    // that a large folder is never held twice.
    std::vector<std::size_t> from(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        from[i] = static_cast<std::size_t>(keys[i].entry - entries.data());
    keys = {};
    for (std::size_t start = 0; start < from.size(); ++start) {
        if (from[start] == start)
            continue;
        ListedEntry held = std::move(entries[start]);
        std::size_t at = start;
        while (from[at] != start) {
            const std::size_t next = from[at];
            entries[at] = std::move(entries[next]);
            from[at] = at;
            at = next;
        }
        entries[at] = std::move(held);
        from[at] = at;
    }
}

}
