// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FilePattern.h"

namespace {

// Glob on characters as they are (callers fold case first), with backtracking on the last "*".
bool globMatch(const QString& pattern, const QString& name)
{
    // p and n walk pattern and name; starP is the last '*' seen, starN the name position it
    // currently covers up to.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // On a mismatch after a '*', that star takes one more name character and matching
            // resumes just after it: '*b' on 'ab' fails at 'a', then matches 'b'.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FilePattern::FilePattern(const QString& pattern)
    : m_folded(pattern.trimmed().toCaseFolded())
{
    m_all = m_folded.isEmpty() || m_folded == QLatin1String("*") || m_folded == QLatin1String("*.*");
    // For 'x.*' the stem 'x' is tried too, so 'x' without an extension matches.
    m_hasStem = m_folded.endsWith(QLatin1String(".*"));
    if (m_hasStem)
        m_stem = m_folded.chopped(2);
}

bool FilePattern::matches(const QString& name) const
{
    if (m_all)
        return true;
    const QString folded = name.toCaseFolded();
    return (m_hasStem && globMatch(m_stem, folded)) || globMatch(m_folded, folded);
}
