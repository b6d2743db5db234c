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
    std::vector<ListedEntry> sorted;
    sorted.reserve(entries.size());
    for (const Keyed& k : keys)
        sorted.push_back(std::move(entries[static_cast<std::size_t>(k.entry - entries.data())]));
    entries = std::move(sorted);
}

}
