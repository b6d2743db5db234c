// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class FileSystem;
class Options;

// One suggested stem per folder of the current job, in job order.
struct SuggestionRow {
    QString suggestion; // editable by the user in the suggestion dialog
    QString directory; // the folder, ending with "/"
    bool isDefault = false; // the suggestion equals prefixText: drawn in blue

    // The user's own text. Once it differs from what was there, the row is no longer the
    // assumed default.
    void edit(const QString& text);
};

using SuggestionList = std::vector<SuggestionRow>;

// The sampling stem of a file name: cut before its last dot (a name without a dot, or whose
// only dot is its first character, is taken whole), then the run of digits at its end removed.
QString stripDigits(const QString& name);

// The most frequent sampling stem among the first ordinary file (not hidden, not system, not
// a folder) of path and up to 10 x suggestScope more, in the order the file system lists them. An
// empty stem counts as prefixText; of equal counts the stem met first wins. Scope 0 samples the
// first file alone. "" when the folder holds no ordinary file or cannot be listed.
QString suggestForFolder(const QString& path, const Options& options, FileSystem& fs);

// True when a preview uses suggested stems: serialNaming and autoSuggest are both 1.
bool suggestionsInUse(const Options& options);

// Empties list, then appends one row for each folder the job opens, in job order (the Path of
// every row that starts a folder): Directory is the folder, Suggestion is suggestForFolder of it,
// isDefault when it equals prefixText exactly.
void fillSuggestions(
    SuggestionList& list, const QStringList& openedFolders, const Options& options, FileSystem& fs);
