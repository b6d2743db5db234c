// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PathText.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

struct JobItem;

enum class OutputFormat { Text, Tsv, Json };

// Every output form by the name --format takes, in the order --help lists them.
struct OutputFormatName {
    const char* name;
    OutputFormat format;
};
inline constexpr OutputFormatName kOutputFormats[] = {
    { "text", OutputFormat::Text },
    { "tsv", OutputFormat::Tsv },
    { "json", OutputFormat::Json },
};

// The records tamecase-cli prints, one per row in job order.
//
// tsv: PATH<TAB>ORIGINAL<TAB>NEW<TAB>REMARK per line, no header; tab, newline and backslash
// inside a field written as \t, \n and \\.
// json: one array of objects with the keys path, original, new, remark (strings) and mark
// (a number), in that order, one object per line.
// text: "PATH+ORIGINAL -> NEW", followed by "  [REMARK]" when the row has one.
//
// Records are written as they come, through a buffer of bounded size: printing a job never
// holds all its text at once.
class RecordWriter {
public:
    RecordWriter(OutputFormat format, std::FILE* out);
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void add(const JobItem& row);
    // Ends the output (the closing bracket of json) and writes out what is buffered; only the
    // first call does anything.
    void finish();

    static QString tsvField(const QString& text);
    // text as a JSON string, quotes included, in UTF-8.
    static QByteArray jsonString(const QString& text);

private:
    void flushIfFull();

    OutputFormat m_format;
    std::FILE* m_out;
    QByteArray m_buffer;
    FolderBytes m_folders;
    qsizetype m_count = 0;
    bool m_finished = false;
};
