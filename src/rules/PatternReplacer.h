// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Options.h"

#include <QRegularExpression>
#include <QString>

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
    // does. Nothing when a search ran out of its match budget: the caller keeps the stem.
    std::optional<QString> apply(const QString& stem, Options& options);

    // The remark of a row whose name a pattern was too costly for.
    static QString tooComplexRemark();

private:
    // A piece of a To: text put in as it is, or the group with that number.
    struct Piece {
        QString text;
        int group = -1;
    };
    struct Compiled {
        QRegularExpression pattern;
        QRegularExpression nonEmpty; // the same, for a match that is not empty where it starts
        std::vector<Piece> to;
        bool used = false; // false for an empty From or one that is no pattern
    };
    static Compiled compile(const ReplacePair& pair);
    void compileList(const std::vector<ReplacePair>& pairs);
    // Every match of one pair in text replaced; nothing when a search ran out of budget.
    static std::optional<QString> replaceAll(const QString& text, const Compiled& pair);

    std::vector<ReplacePair> m_pairs; // the list m_compiled was made from
    std::vector<Compiled> m_compiled;
    // All patterns as one alternation: a name it finds nothing in is a name no pair changes, so
    // one search does for the ten of a list. None when the patterns cannot be joined safely.
    std::optional<QRegularExpression> m_screen;
};
