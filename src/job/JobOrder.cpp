// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobOrder.h"

#include "job/JobList.h"
#include "platform/CaseMapping.h"
#include "rules/PhotoReader.h"

#include <algorithm>
#include <numeric>

namespace JobOrder {

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The end of the run of ASCII digits that starts at from.
qsizetype digitsEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && isAsciiDigit(text[from]))
        ++from;
    return from;
}

qsizetype skipZeros(QStringView text, qsizetype from, qsizetype end)
{
    while (from < end && text[from] == u'0')
        ++from;
    return from;
}

// compareNatural of two names already upper-cased.
int compareUpperNatural(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            const qsizetype aEnd = digitsEnd(a, i), bEnd = digitsEnd(b, j);
            const qsizetype aFrom = skipZeros(a, i, aEnd), bFrom = skipZeros(b, j, bEnd);
            // More significant digits: a larger number, however many there are.
            if (aEnd - aFrom != bEnd - bFrom)
                return aEnd - aFrom < bEnd - bFrom ? -1 : 1;
            for (qsizetype k = 0; k < aEnd - aFrom; ++k)
                if (a[aFrom + k] != b[bFrom + k])
                    return a[aFrom + k] < b[bFrom + k] ? -1 : 1;
            i = aEnd;
            j = bEnd;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// A row's key for the orders by a number: rows without one (group 1) after the others.
struct NumberKey {
    int group;
    qint64 value;
    int listed;
    int index;
};

bool before(const NumberKey& a, const NumberKey& b)
{
    if (a.group != b.group)
        return a.group < b.group;
    if (a.value != b.value)
        return a.value < b.value;
    return a.listed < b.listed;
}

// A row's key for the names with numbers by value. Most comparisons end at head and number,
// with no look at the names: head holds the first four units after the beginning every name
// shares, a run of digits standing as a marker that sorts where its digits would; number holds
// the value of that run (saturated past 18 significant digits). Equal heads and numbers fall
// back on the names themselves.
struct NameKey {
    quint64 head;
    quint64 number;
    QString upper;
    int listed;
    int index;
};

// Sorts where the digits 0 to 9 sort among other units: a unit below them before, above after.
constexpr char16_t kDigitsMarker = u'0';
constexpr int kHeadUnits = 4;
constexpr int kMostDigits = 18; // 10^18 fits into 64 bits

void packHead(NameKey& key, qsizetype from)
{
    const QStringView name(key.upper);
    key.head = 0;
    key.number = 0;
    for (int slot = 0; slot < kHeadUnits && from + slot < name.size(); ++slot) {
        const qsizetype at = from + slot;
        const int shift = 16 * (kHeadUnits - 1 - slot);
        if (!isAsciiDigit(name[at])) {
            key.head |= quint64 { name[at].unicode() } << shift;
            continue;
        }
        key.head |= quint64 { kDigitsMarker } << shift;
        const qsizetype end = digitsEnd(name, at);
        const qsizetype significant = skipZeros(name, at, end);
        if (end - significant > kMostDigits) {
            key.number = ~quint64 { 0 };
        } else {
            for (qsizetype k = significant; k < end; ++k)
                key.number = key.number * 10 + static_cast<quint64>(name[k].unicode() - u'0');
        }
        return;
    }
}

// The beginning all the names share, stepped back to the start of a run of digits it ends in.
qsizetype sharedBeginning(const std::vector<NameKey>& keys)
{
    if (keys.empty())
        return 0;
    const QStringView first(keys.front().upper);
    qsizetype shared = first.size();
    for (const NameKey& key : keys) {
        const QStringView name(key.upper);
        shared = std::min(shared, name.size());
        qsizetype same = 0;
        while (same < shared && name[same] == first[same])
            ++same;
        shared = same;
    }
    while (shared > 0 && isAsciiDigit(first[shared - 1]))
        --shared;
    return shared;
}

// Reads the date each picture among the rows was taken; the other rows get no key.
std::vector<NumberKey> takenKeys(
    const JobList& list, int first, int last, FileSystem& fs, const Progress& progress)
{
    std::vector<NumberKey> keys;
    keys.reserve(static_cast<size_t>(last - first));
    PhotoReader reader(fs);
    for (int i = first; i < last; ++i) {
        const JobItem& row = list[i];
        const QStringView name(row.originalName);
        const qsizetype dot = name.lastIndexOf(u'.');
        NumberKey key { 1, 0, row.listed, i };
        if (dot >= 0 && PhotoReader::readsExtension(name.mid(dot)) && reader.load(row.oldFullPath())) {
            const PhotoReader::Taken& t = reader.taken();
            key = { 0, takenKey(t.year, t.month, t.day, t.hour, t.minute, t.second), row.listed, i };
        }
        keys.push_back(key);
        if (progress)
            progress(i - first + 1, last - first);
    }
    return keys;
}

std::vector<NumberKey> numberKeys(const JobList& list, int first, int last, FileOrder order)
{
    std::vector<NumberKey> keys;
    keys.reserve(static_cast<size_t>(last - first));
    for (int i = first; i < last; ++i) {
        const JobItem& row = list[i];
        const bool read = row.details == JobItem::Details::Read;
        switch (order) {
        case FileOrder::Modified:
            keys.push_back({ read ? 0 : 1, read ? row.modifiedSecs : 0, row.listed, i });
            break;
        case FileOrder::Size:
            keys.push_back({ read ? 0 : 1, read ? row.size : 0, row.listed, i });
            break;
        default:
            keys.push_back({ 0, 0, row.listed, i });
            break;
        }
    }
    return keys;
}

// Sorts keys (one per row of first..last - 1, in list order) within each run of rows of one
// folder and writes the result into from.
template <typename Key, typename Before>
void sortRuns(const JobList& list, int first, std::vector<Key>& keys, bool reverse, std::vector<int>& from,
    Before before)
{
    const int n = static_cast<int>(keys.size());
    for (int begin = 0; begin < n;) {
        int end = begin + 1;
        while (end < n && list[first + end].path == list[first + begin].path)
            ++end;
        const auto runBegin = keys.begin() + begin;
        const auto runEnd = keys.begin() + end;
        std::sort(runBegin, runEnd, before);
        if (reverse)
            std::reverse(runBegin, runEnd);
        begin = end;
    }
    for (size_t k = 0; k < keys.size(); ++k)
        from[static_cast<size_t>(first) + k] = keys[k].index;
}

std::vector<int> identity(int count)
{
    std::vector<int> from(static_cast<size_t>(count));
    std::iota(from.begin(), from.end(), 0);
    return from;
}

} // namespace

int compareNatural(QStringView a, QStringView b)
{
    return compareUpperNatural(CaseMapping::mapAll(a.toString(), CaseMapping::Mapping::Upper),
        CaseMapping::mapAll(b.toString(), CaseMapping::Mapping::Upper));
}

qint64 takenKey(int year, int month, int day, int hour, int minute, int second)
{
    return ((((qint64 { year } * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

std::optional<FileOrder> ofColumn(int column)
{
    switch (column) {
    case JobList::OriginalName:
        return FileOrder::Natural;
    case JobList::LastModified:
        return FileOrder::Modified;
    case JobList::Size:
        return FileOrder::Size;
    default:
        return std::nullopt;
    }
}

bool readsDatesTaken(FileOrder order)
{
    return order == FileOrder::Taken;
}

std::vector<int> arrange(const JobList& list, int first, int last, FileOrder order, bool reverse,
    FileSystem* fs, const Progress& progress)
{
    std::vector<int> from = identity(list.count());
    first = std::max(first, 0);
    last = std::min(last, list.count());
    if (first >= last)
        return from;
    if (order == FileOrder::Natural) {
        std::vector<NameKey> keys;
        keys.reserve(static_cast<size_t>(last - first));
        for (int i = first; i < last; ++i)
            keys.push_back({ 0, 0, CaseMapping::mapAll(list[i].originalName, CaseMapping::Mapping::Upper),
                list[i].listed, i });
        const qsizetype shared = sharedBeginning(keys);
        for (NameKey& key : keys)
            packHead(key, shared);
        sortRuns(list, first, keys, reverse, from, [shared](const NameKey& a, const NameKey& b) {
            if (a.head != b.head)
                return a.head < b.head;
            if (a.number != b.number)
                return a.number < b.number;
            const int names
                = compareUpperNatural(QStringView(a.upper).mid(shared), QStringView(b.upper).mid(shared));
            return names != 0 ? names < 0 : a.listed < b.listed;
        });
    } else {
        std::vector<NumberKey> keys = order == FileOrder::Taken && fs
            ? takenKeys(list, first, last, *fs, progress)
            : numberKeys(list, first, last, order);
        sortRuns(list, first, keys, reverse, from,
            [](const NumberKey& a, const NumberKey& b) { return before(a, b); });
    }
    return from;
}

std::vector<int> moveSelected(const JobList& list, int step)
{
    const int n = list.count();
    std::vector<int> from = identity(n);
    bool moved = false;
    // Up: from the top, each selected row swaps with the unselected one above it; rows that
    // reach a selected row that could not move stay behind it. Down: the same from the bottom.
    std::vector<bool> selected(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        selected[static_cast<size_t>(i)] = list[i].selected;
    const int begin = step < 0 ? 1 : n - 2;
    const int end = step < 0 ? n : -1;
    const int walk = step < 0 ? 1 : -1;
    for (int i = begin; i != end; i += walk) {
        const auto at = static_cast<size_t>(i);
        const auto next = static_cast<size_t>(i - walk);
        if (selected[at] && !selected[next]) {
            std::swap(from[at], from[next]);
            selected[at] = false;
            selected[next] = true;
            moved = true;
        }
    }
    return moved ? from : std::vector<int>();
}

std::vector<int> moveRows(const JobList& list, std::vector<int> rows, int before)
{
    const int n = list.count();
    std::vector<bool> taken(static_cast<size_t>(n), false);
    std::erase_if(rows, [n](int r) { return r < 0 || r >= n; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows)
        taken[static_cast<size_t>(r)] = true;
    before = std::clamp(before, 0, n);
    std::vector<int> from;
    from.reserve(static_cast<size_t>(n));
    for (int i = 0; i <= n; ++i) {
        if (i == before)
            from.insert(from.end(), rows.begin(), rows.end());
        if (i < n && !taken[static_cast<size_t>(i)])
            from.push_back(i);
    }
    for (int i = 0; i < n; ++i)
        if (from[static_cast<size_t>(i)] != i)
            return from;
    return {};
}

} // namespace JobOrder
