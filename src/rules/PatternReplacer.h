// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Options.h"
#include "settings/ReplacePattern.h"

#include <QRegularExpression>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The replace list read as regular expressions (Options::replaceRegex). The patterns are
// compiled once and again only when the list changes, so a job pays for them once.
class PatternReplacer {
public:
    // The stem with options.replaceList applied, pair after pair in list order, each to the
    // result of the one before. "(Space)" stands for one space in From and To and "(Null)" for
    // the empty text in To, only as the whole cell. Each From is a pattern (settings/
    // ReplacePattern.h) and every match of it, left to right, is replaced by To, in which \1 to
    // \9 stand for the text of that group (empty when the group took no part) and \0 for the
    // whole match; any other character, a backslash too, is itself. An empty From, and one that
    // is no pattern (the job refuses those before it starts), changes nothing.
    //
    // With an empty list: clears options.replaceEnabled and returns the stem, as the plain rule
    // does. Nothing when the searches ran out of the name's budget: the caller keeps the stem.
    //
    // One name's searches (every match of every pair) share one budget of kNameBudget steps, so
    // a pattern that is cheap for one search but found again at every character cannot cost
    // more per name than one that runs away. What a search costs is not told by the pattern
    // library, so each search first runs under the smallest limit of kTierLimits, again under
    // the next when it ran out, and is charged every limit it ran under: a bound of what it
    // took. The outcome depends on the name and the patterns only, never on the machine.
    std::optional<QString> apply(const QString& stem, Options& options);

    static constexpr std::array<int, 3> kTierLimits { 100, 10000, ReplacePattern::matchBudget };
    static constexpr qint64 kNameBudget = qint64 { 10 } * ReplacePattern::matchBudget;

    // The remark of a row whose name a pattern was too costly for.
    static QString tooComplexRemark();

private:
    // A piece of a To: text put in as it is, or the group with that number.
    struct Piece {
        QString text;
        int group = -1;
    };
    // One pattern under each limit of kTierLimits.
    struct Tiered {
        std::array<QRegularExpression, kTierLimits.size()> tiers;
        static Tiered compile(const QString& from);
        bool isValid() const { return tiers.back().isValid(); }
        // One search, charged to budget; nothing once the budget cannot pay for it.
        std::optional<QRegularExpressionMatch> match(const QString& text, qsizetype offset,
            QRegularExpression::MatchOptions options, qint64& budget) const;
    };
    struct Compiled {
        Tiered pattern;
        Tiered nonEmpty; // the same, for a match that is not empty where it starts
        std::vector<Piece> to;
        bool used = false; // false for an empty From or one that is no pattern
    };
    static Compiled compile(const ReplacePair& pair);
    void compileList(const std::vector<ReplacePair>& pairs);
    // Every match of one pair in text replaced; nothing when the budget ran out.
    static std::optional<QString> replaceAll(const QString& text, const Compiled& pair, qint64& budget);

    std::vector<ReplacePair> m_pairs; // the list m_compiled was made from
    std::vector<Compiled> m_compiled;
    // All patterns as one alternation: a name it finds nothing in is a name no pair changes, so
    // one search does for the ten of a list. None when the patterns cannot be joined safely.
    std::optional<Tiered> m_screen;
};
