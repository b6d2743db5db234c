// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ListingOrder.h"

#include "platform/CaseMapping.h"
#include "platform/Characters.h"

#include <algorithm>

namespace ListingOrder {

namespace {

// The UTF-16 code units of a name upper-cased, one at a time, from unit `from` on (which must
// start a character).
class UpperUnits {
public:
    UpperUnits(const QString& name, qsizetype from)
        : m_name(name)
        , m_at(from)
    {
    }

    // The next unit into unit; false at the end of the name.
    bool next(char16_t& unit)
    {
        if (m_pending) {
            unit = m_pending;
            m_pending = 0;
            return true;
        }
        if (m_at >= m_name.size())
            return false;
        const char32_t upper
            = CaseMapping::mapped(Characters::codePointAt(m_name, m_at), CaseMapping::Mapping::Upper);
        m_at += Characters::unitsAt(m_name, m_at);
        if (QChar::requiresSurrogates(upper)) {
            unit = QChar::highSurrogate(upper);
            m_pending = QChar::lowSurrogate(upper); // never 0
        } else {
            unit = static_cast<char16_t>(upper);
        }
        return true;
    }

private:
    const QString& m_name;
    qsizetype m_at;
    char16_t m_pending = 0;
};

// How many units a and b begin with alike, at most `most`, stepped back to the start of a
// character: a surrogate pair may end differently. A shared beginning upper-cases alike, so
// comparing upper-cased names may start there.
qsizetype sharedBeginning(const QString& a, const QString& b, qsizetype most)
{
    most = std::min({ most, a.size(), b.size() });
    qsizetype units = 0;
    while (units < most && a[units] == b[units])
        ++units;
    if (units > 0 && a[units - 1].isHighSurrogate())
        --units;
    return units;
}

// The names compared upper-cased, by code units: below, equal to or above zero.
int compareUpper(const QString& a, const QString& b)
{
    const qsizetype from = sharedBeginning(a, b, a.size());
    UpperUnits left(a, from), right(b, from);
    for (;;) {
        char16_t x = 0, y = 0;
        const bool hasX = left.next(x);
        const bool hasY = right.next(y);
        if (!hasX || !hasY)
            return hasX ? 1 : (hasY ? -1 : 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

bool isUndecodable(const ListedEntry& e)
{
    return !e.undecodedName.isEmpty();
}

QByteArray bytesOf(const ListedEntry& e)
{
    return isUndecodable(e) ? e.undecodedName : e.name.toUtf8();
}

} // namespace

bool before(const ListedEntry& a, const ListedEntry& b)
{
    const bool aUndecodable = isUndecodable(a);
    const bool bUndecodable = isUndecodable(b);
    if (aUndecodable != bUndecodable)
        return bUndecodable;
    if (!aUndecodable) {
        const int order = compareUpper(a.name, b.name);
        if (order != 0)
            return order < 0;
        if (a.name == b.name)
            return false;
    }
    // Bytes compare unsigned.
    return bytesOf(a) < bytesOf(b);
}

std::vector<std::uint32_t> order(const std::deque<ListedEntry>& entries)
{
    // What all the names begin with orders none of them: the comparison starts after it.
    qsizetype shared = 0;
    const QString* first = nullptr;
    for (const ListedEntry& e : entries) {
        if (isUndecodable(e))
            continue;
        if (!first) {
            first = &e.name;
            shared = e.name.size();
        } else {
            shared = sharedBeginning(*first, e.name, shared);
        }
    }

    // Each entry carries the first six upper-cased units after that beginning, packed so that
    // comparing the numbers compares the units (a name that ends sooner pads with units of 0,
    // which no name holds). Most comparisons end there, with no look at the names. Names that
    // are not UTF-8 carry nothing and are ordered by the full rule.
    struct Sorted {
        std::uint64_t high;
        std::uint32_t low;
        std::uint32_t at; // with kUndecodable for a name that is not UTF-8
    };
    constexpr std::uint32_t kUndecodable = 1u << 31;
    std::vector<Sorted> sorted;
    sorted.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ListedEntry& e = entries[i];
        Sorted s { 0, 0, static_cast<std::uint32_t>(i) };
        if (isUndecodable(e)) {
            s.at |= kUndecodable;
        } else {
            UpperUnits units(e.name, shared);
            char16_t unit = 0;
            for (int k = 0; k < 4; ++k)
                s.high |= std::uint64_t(units.next(unit) ? unit : 0) << (16 * (3 - k));
            for (int k = 0; k < 2; ++k)
                s.low |= std::uint32_t(units.next(unit) ? unit : 0) << (16 * (1 - k));
        }
        sorted.push_back(s);
    }
    std::sort(sorted.begin(), sorted.end(), [&entries](const Sorted& a, const Sorted& b) {
        if (((a.at | b.at) & kUndecodable) == 0 && (a.high != b.high || a.low != b.low))
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        return before(entries[a.at & ~kUndecodable], entries[b.at & ~kUndecodable]);
    });
    std::vector<std::uint32_t> positions;
    positions.reserve(sorted.size());
    for (const Sorted& s : sorted)
        positions.push_back(s.at & ~kUndecodable);
    return positions;
}

}
