// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileSystem.h"

#include <vector>

// The order in which a listing shows a folder's entries, and so the order of the job list,
// of serial numbers and of the recursive visit: by name without regard to case. Names are
// compared upper-cased with the one-to-one case mapping (CaseMapping), by UTF-16 code units;
// names equal that way by their bytes (UTF-8); names that are not valid UTF-8 come after all
// others, by their bytes. The same names always list in the same order.
namespace ListingOrder {

// Whether a lists before b.
bool before(const ListedEntry& a, const ListedEntry& b);

// Puts the entries of one folder into listing order: each name is upper-cased once, then
// sorted (n log n).
void sort(std::vector<ListedEntry>& entries);

}
