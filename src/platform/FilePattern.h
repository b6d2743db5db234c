// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A file pattern, prepared once for matching many names. Patterns match as on Windows: without
// regard to case, spaces around the pattern ignored, "", "*" and "*.*" match every name, "x.*"
// also matches "x", "?" matches one character.
class FilePattern {
public:
    explicit FilePattern(const QString& pattern);
    bool matches(const QString& name) const;

private:
    QString m_folded; // trimmed and case-folded
    QString m_stem; // m_folded without its ".*" (when m_hasStem)
    bool m_hasStem = false;
    bool m_all = false;
};
