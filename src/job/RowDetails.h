// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

class FileSystem;
class JobList;
class JobView;

// The texts of a row's detail columns.
namespace RowDetails {

// "NA": the column of a row whose details could not be read.
QString notAvailable();

// The remark of a row whose name the file system refuses (error 52).
QString illegalNameRemark();

// The "Size" column: below 1024 the length in "bytes"; otherwise divided by 1024 up to three
// times while it is 1024 or more, each quotient rounded to the nearest whole number (exact
// halves to the even neighbour), giving "KB", "MB", "GB". Exact for every 64-bit length.
QString sizeText(qint64 length);

// The "Attributes" column: "r ", "h ", "s ", "a " in that order for the attribute bits that
// are set, or "<DIR>" alone for a folder whatever its other bits.
QString attributeText(int attributes);

// The "Last Modified" column: locale's short date, a space and its short time; a time of
// exactly midnight is left out.
QString modifiedText(const QDateTime& modified, const QLocale& locale);

} // namespace RowDetails

// Fills "Last Modified", "Attributes" and "Size" of every row: rows whose details came with the
// listing keep them, the others get them from one entryInfo read of "Path" + "Original
// Filename". A row whose read fails gets "NA" in the three columns and, for error 52, the
// illegal-name remark; other failures leave "Remarks" as it was. The list's texts of "Last
// Modified" follow locale from now on. The view is
// told of the row changes once (one beginListUpdate/endListUpdate pair); the progress bar runs
// from 0 to the row count and is set back to 0 at the end.
void fillRowDetails(JobList& list, FileSystem& fs, JobView& view, const QLocale& locale);
