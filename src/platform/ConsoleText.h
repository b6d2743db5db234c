// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdio>

// Text written to a standard stream as UTF-8, exactly as given: the programs' help, version and
// usage texts, and tamecase-cli's results.
void writeText(std::FILE* stream, const QString& text);
