#pragma once

#include <QString>

#include <vector>

class Options;
class FileSystem;

// One suggested stem per folder of the current job, in job order.
struct SuggestionRow {
    QString suggestion; // editable by the user in the suggestion dialog
    QString directory; // the folder, ending with "/"
    bool isDefault = false; // the suggestion equals txtPrefix: drawn in blue
};

using SuggestionList = std::vector<SuggestionRow>;

// The sampling stem of a file name: cut before its last dot, trailing digits removed.
QString stripDigits(const QString& name);

// The most frequent sampling stem of the folder's first 10 x sldScope + 1 ordinary files.
QString AutoSuggest(const QString& pth, const Options& options, FileSystem& fs);
