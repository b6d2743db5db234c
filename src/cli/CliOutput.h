#pragma once

#include "cli/CliArguments.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct JobItem;

// The records tamecase-cli prints, one per row in job order.
namespace CliOutput {

// tsv: PATH<TAB>ORIGINAL<TAB>NEW<TAB>REMARK per line, no header; tab, newline and backslash
// inside a field written as \t, \n and \\.
// json: one array of objects with the keys path, original, new, remark (strings) and mark
// (a number), in that order, one object per line.
// text: "PATH+ORIGINAL -> NEW", followed by "  [REMARK]" when the row has one.
QByteArray records(const std::vector<JobItem>& rows, CliArguments::Format format);

QString tsvField(const QString& text);
QString jsonString(const QString& text);

}
