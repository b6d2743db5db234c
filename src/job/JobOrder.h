// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Options.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

class FileSystem;
class JobList;

// The orders a job list can be put in besides the listing order, and the moves of rows by hand.
//
// Every function here gives the rows' new order as a permutation, "from": from[k] is the index
// of the row that goes to place k (JobList::rearrange applies it). Orders are stable: rows equal
// by the key keep the listing order (JobItem::listed) among themselves. Keys are made once per
// row before sorting, and no comparison allocates, so an order costs n log n comparisons of
// ready values.
namespace JobOrder {

// Names compared as the listing order compares them (upper-cased with the one-to-one case
// mapping, by UTF-16 code units), except where both have a run of the ASCII digits 0 to 9 at the
// same place: the runs compare by their values, of any length (leading zeros skipped, then the
// longer run is the larger number, then digit by digit), so that "c2" < "c10" < "c100". Other
// digits (Arabic-Indic, full-width, ...) are characters like any other. Below, equal to or above
// zero; equal values written with different leading zeros compare equal ("a01" and "a1"), which
// the orders break by the listing order.
int compareNatural(QStringView a, QStringView b);

// The date and time of taken as one number that orders as the moments do.
qint64 takenKey(int year, int month, int day, int hour, int minute, int second);

// The order a click on the job window's header of column asks for: "Original Filename" the
// names with numbers by value, "Last Modified" the date, "Size" the size; none for the others.
std::optional<FileOrder> ofColumn(int column);

// Whether order needs the dates the pictures were taken, read from the files.
bool readsDatesTaken(FileOrder order);

// Called after each date taken read, with the count read so far and the total to read.
using Progress = std::function<void(int done, int total)>;

// The rows first to last - 1 of list put in order, each run of consecutive rows with the same
// "Path" (the rows of one folder, as a listing gives them) by itself: the runs keep their places.
// Rows outside the range stay where they are.
// - FileOrder::Listed: by JobItem::listed.
// - FileOrder::Natural: compareNatural of the names.
// - FileOrder::Modified and FileOrder::Size: oldest or smallest first; rows whose details could
//   not be read after all others.
// - FileOrder::Taken: pictures (PhotoReader::readsExtension) by the date they were taken, read
//   through fs with the photo naming's bounded reader; then every row without one.
// With reverse, each run's order is read from its end (rows without a key come first then).
// fs is used only for FileOrder::Taken and must then be given.
std::vector<int> arrange(const JobList& list, int first, int last, FileOrder order, bool reverse,
    FileSystem* fs = nullptr, const Progress& progress = {});

// The selected rows moved one place up (step -1) or down (step 1), each over the unselected row
// next to it; a block of selected rows at the top (up) or at the bottom (down) cannot move and
// stays. Empty when no row moves.
std::vector<int> moveSelected(const JobList& list, int step);

// The given rows (indexes, in any order, each once) taken out and put, in list order, before
// the row that stood at index before (the list's count: at the end). Empty when no row moves.
std::vector<int> moveRows(const JobList& list, std::vector<int> rows, int before);

} // namespace JobOrder
