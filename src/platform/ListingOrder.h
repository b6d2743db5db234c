// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <deque>
#include <vector>

// The order in which a listing shows a folder's entries, and so the order of the job list,
// of serial numbers and of the recursive visit: by name without regard to case. Names are
// compared upper-cased with the one-to-one case mapping (CaseMapping), by UTF-16 code units;
// names equal that way by their bytes (UTF-8); names that are not valid UTF-8 come after all
// others, by their bytes. The same names always list in the same order.
namespace ListingOrder {

// Whether a lists before b.
bool before(const ListedEntry& a, const ListedEntry& b);

// The positions of entries in listing order (n log n). Names are upper-cased as they are
// compared, a character at a time, so that sorting a large folder allocates nothing per entry.
// A deque: a folder read into it never stands in memory twice while it grows.
std::vector<std::uint32_t> order(const std::deque<ListedEntry>& entries);

}
