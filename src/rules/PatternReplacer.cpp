// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/PatternReplacer.h"

#include "platform/Characters.h"
#include "rules/CleanupRules.h"
#include "settings/ReplacePattern.h"

#include <algorithm>
#include <utility>

QString PatternReplacer::tooComplexRemark()
{
    return QStringLiteral("Pattern too complex");
}

PatternReplacer::Tiered PatternReplacer::Tiered::compile(const QString& from)
{
    Tiered t;
    for (size_t i = 0; i < kTierLimits.size(); ++i)
        t.tiers[i] = ReplacePattern::compile(from, kTierLimits[i]);
    return t;
}

std::optional<QRegularExpressionMatch> PatternReplacer::Tiered::match(
    const QString& text, qsizetype offset, QRegularExpression::MatchOptions options, qint64& budget) const
{
    for (size_t i = 0; i < kTierLimits.size(); ++i) {
        if (budget < kTierLimits[i])
            return std::nullopt;
        budget -= kTierLimits[i];
        QRegularExpressionMatch m = tiers[i].match(text, offset, QRegularExpression::NormalMatch, options);
        if (m.isValid())
            return m;
    }
    return std::nullopt;
}

PatternReplacer::Compiled PatternReplacer::compile(const ReplacePair& pair)
{
    Compiled c;
    const QString from = CleanupRules::replaceToken(pair.from);
    if (from.isEmpty())
        return c;
    c.pattern = Tiered::compile(from);
    c.nonEmpty = Tiered::compile(QStringLiteral("(*NOTEMPTY_ATSTART)") + from);
    c.used = c.pattern.isValid() && c.nonEmpty.isValid();

    const QString to = CleanupRules::replaceToken(pair.to);
    QString text;
    for (qsizetype i = 0; i < to.size(); ++i) {
        if (to[i] == u'\\' && i + 1 < to.size() && to[i + 1] >= u'0' && to[i + 1] <= u'9') {
            if (!text.isEmpty())
                c.to.push_back({ std::exchange(text, QString()) });
            c.to.push_back({ QString(), to[++i].unicode() - u'0' });
        } else {
            text += to[i];
        }
    }
    if (!text.isEmpty())
        c.to.push_back({ text });
    return c;
}

namespace {

// Whether a pattern means the same inside an alternation of patterns: not one that refers to
// the whole pattern or to groups by place (recursion, subroutine calls), steers backtracking
// ("(*COMMIT)" and the other verbs), or may read the rest of the alternation as its own text
// (quoting, comments).
bool joinable(const QString& from)
{
    static const QRegularExpression risky(
        QStringLiteral(R"(\(\*|\(\?[-+]?[0-9R&]|\(\?P>|\(\?C|\\Q|\\g[<'])"));
    return !from.contains(risky) && !(from.contains(u'#') && from.contains(QLatin1String("(?")));
}

}

void PatternReplacer::compileList(const std::vector<ReplacePair>& pairs)
{
    m_pairs = pairs;
    m_compiled.clear();
    QStringList alternatives;
    bool joined = true;
    for (const ReplacePair& pair : pairs) {
        m_compiled.push_back(compile(pair));
        if (m_compiled.back().used) {
            const QString from = CleanupRules::replaceToken(pair.from);
            joined = joined && joinable(from);
            alternatives << QStringLiteral("(?:") + from + u')';
        }
    }
    // "(?|" numbers the groups of every alternative from 1, as each pattern does alone.
    m_screen.reset();
    if (joined && alternatives.size() > 1)
        m_screen = Tiered::compile(QStringLiteral("(?|") + alternatives.join(u'|') + u')');
}

std::optional<QString> PatternReplacer::replaceAll(const QString& text, const Compiled& pair, qint64& budget)
{
    // Most names hold no match of most pairs: one search tells.
    std::optional<QRegularExpressionMatch> found = pair.pattern.match(text, 0, {}, budget);
    if (!found)
        return std::nullopt;
    QRegularExpressionMatch m = std::move(*found);
    if (!m.hasMatch())
        return text;

    // The matches as a global search finds them: after an empty match the next one is a
    // longer match at the same place, else the next match a character further on.
    QString out;
    qsizetype copied = 0;
    for (;;) {
        out += QStringView(text).mid(copied, m.capturedStart() - copied);
        for (const Piece& piece : pair.to)
            out += piece.group < 0 ? QStringView(piece.text) : m.capturedView(piece.group);
        copied = m.capturedEnd();
        qsizetype next = copied;
        if (m.capturedLength() == 0) {
            found = pair.nonEmpty.match(text, copied, QRegularExpression::AnchorAtOffsetMatchOption, budget);
            if (!found)
                return std::nullopt;
            m = std::move(*found);
            if (m.hasMatch())
                continue;
            if (copied >= text.size())
                break;
            next += Characters::unitsAt(text, copied);
        }
        found = pair.pattern.match(text, next, {}, budget);
        if (!found)
            return std::nullopt;
        m = std::move(*found);
        if (!m.hasMatch())
            break;
    }
    out += QStringView(text).mid(copied);
    return out;
}

namespace {

// Whether the list is the one the patterns were compiled from. Checked for every name: texts
// still shared with the compiled copy are the same without a look at their characters.
bool sameList(const std::vector<ReplacePair>& compiled, const std::vector<ReplacePair>& now)
{
    const auto same = [](const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; };
    return std::equal(compiled.cbegin(), compiled.cend(), now.cbegin(), now.cend(),
        [&](const ReplacePair& a, const ReplacePair& b) { return same(a.from, b.from) && same(a.to, b.to); });
}

}

std::optional<QString> PatternReplacer::apply(const QString& stem, Options& options)
{
    const std::vector<ReplacePair>& pairs = options.replaceList();
    if (pairs.empty()) {
        options.replaceEnabled.set(false);
        return stem;
    }
    if (m_compiled.empty() || !sameList(m_pairs, pairs))
        compileList(pairs);
    // A screen that does not compile (two patterns naming a group alike) or runs out of budget
    // tells nothing: the pairs are applied one by one. It is charged like any search.
    qint64 budget = kNameBudget;
    if (m_screen && m_screen->isValid()) {
        const std::optional<QRegularExpressionMatch> any = m_screen->match(stem, 0, {}, budget);
        if (!any && budget < kTierLimits.front())
            return std::nullopt;
        if (any && !any->hasMatch())
            return stem;
    }
    QString out = stem;
    for (const Compiled& pair : m_compiled) {
        if (!pair.used)
            continue;
        std::optional<QString> replaced = replaceAll(out, pair, budget);
        if (!replaced)
            return std::nullopt;
        out = std::move(*replaced);
    }
    return out;
}
