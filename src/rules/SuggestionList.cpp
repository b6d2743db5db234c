// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/SuggestionList.h"

#include "platform/FileSystem.h"
#include "settings/Options.h"

#include <algorithm>

void SuggestionRow::edit(const QString& text)
{
    // Setting the same text again leaves isDefault as it is, so a row whose text is unchanged
    // stays blue.
    if (text == suggestion)
        return;
    suggestion = text;
    isDefault = false;
}

QString stripDigits(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    QStringView text(name);
    // The test is dot > 0, so ".profile" is taken whole. "IMG_0012.jpg" gives "IMG_", while
    // "2019.jpg" gives "", which the caller replaces with prefixText.
    if (dot > 0)
        text = text.left(dot);
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] >= u'0' && text[end - 1] <= u'9')
        --end;
    return text.left(end).toString();
}

QString suggestForFolder(const QString& path, const Options& options, FileSystem& fs)
{
    // Scope 3 gives n = 30, so at most 31 files are sampled. Values outside 0..5 are clamped.
    const int n = 10 * std::clamp(options.suggestScope(), 0, 5);
    QString folder = path;
    if (!folder.endsWith(u'/'))
        folder += u'/';

    struct Entry {
        QString stem;
        int count;
    };
    // A sample of n + 1 files brings at most n + 1 different stems: each finds its place.
    std::vector<Entry> table;
    table.reserve(static_cast<size_t>(n) + 1);
    int sampled = 0;
    const QString& prefix = options.prefixText();
    fs.listInOrder(folder, QStringLiteral("*.*"), Attribute::Normal, [&](const ListedEntry& file) {
        QString stem = stripDigits(file.name);
        if (stem.isEmpty())
            stem = prefix;
        const auto found
            = std::find_if(table.begin(), table.end(), [&](const Entry& e) { return e.stem == stem; });
        if (found != table.end())
            ++found->count;
        else
            table.push_back({ std::move(stem), 1 });
        // Returning false ends the listing, so the folder is read only until n + 1 files have been
        // counted.
        return ++sampled < n + 1;
    });

    const Entry* best = nullptr;
    // The strict > keeps the earliest entry on ties, and the table is in the order stems were
    // first met.
    for (const Entry& e : table)
        if (!best || e.count > best->count)
            best = &e;
    return best ? best->stem : QString();
}

bool suggestionsInUse(const Options& options)
{
    return options.serialNaming() && options.autoSuggest();
}

void fillSuggestions(
    SuggestionList& list, const QStringList& openedFolders, const Options& options, FileSystem& fs)
{
    list.clear();
    list.reserve(static_cast<size_t>(openedFolders.size()));
    const QString& prefix = options.prefixText();
    for (const QString& folder : openedFolders) {
        SuggestionRow s;
        s.directory = folder;
        s.suggestion = suggestForFolder(s.directory, options, fs);
        // The comparison is exact and case-sensitive: "img_" does not match a prefix of "IMG_".
        s.isDefault = s.suggestion == prefix;
        list.push_back(std::move(s));
    }
}
