// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/AudioTagReader.h"
#include "rules/CaseRules.h"
#include "rules/Id3v1Reader.h"
#include "rules/Id3v2Reader.h"
#include "rules/PatternReplacer.h"
#include "rules/PhotoReader.h"
#include "rules/SerialCounter.h"
#include "rules/SuggestionList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class FileSystem;
class Messenger;
class Options;

// The counters of a pass that the pipeline keeps: the job's state holds them.
struct ConversionState {
    QString pendingRemark; // why the last row got no new name ("" when it got one)
    QString rowRemark; // a remark on the last row that did get its new name ("" for none)
    int16_t progressCount = 0; // rows of the pass the pipeline has seen
    int16_t convertedCount = 0;
};

// The conversion pipeline: turns one row's name into its proposed new name by running every
// filename rule in one fixed order. It changes nothing on disk; the only files it reads are an
// MP3 file's tag (with the audio-tags option, another audio file's tags) and, with photo naming
// on, a picture's metadata. One Converter lives as long
// as its job's JobDriver, which owns it (the job window and tamecase-cli each build a Job that
// owns its driver): it owns the serial counter, reads the job's counters from state and the
// suggestions set by the driver.
class Converter {
public:
    // Told once per row, before its name is computed: the pass's row count so far and the name.
    using Progress = std::function<void(int progressCount, const QString& name)>;

    // fs serves the tag and picture readers only. progress may be empty.
    Converter(Options& options, ConversionState& state, FileSystem& fs, Messenger& messenger,
        Progress progress = {});

    // The new name of oldName in folder ("" when the rules leave no name). With resetPass true: the reset
    // call that opens a pass; returns "" and changes nothing but the suggestion row number.
    // A row that gets no serial number (a number outside the 16-bit range, or a start or step
    // that is not a number) returns "" with the reason in state.pendingRemark. A row that gets its
    // name but with a remark (a picture whose date taken is wanted but not found; replace-list
    // patterns that ran out of their match budget, so the stem is kept at that step) has the
    // remark in state.rowRemark.
    QString convert(
        const QString& folder, const QString& oldName, bool useSuggestion, bool startsFolder, bool resetPass);

    SerialCounter& serial() { return m_serial; }

    // The suggestions of the current job, as the user left them; owned by the caller.
    void setSuggestions(const SuggestionList* suggestions) { m_suggestions = suggestions; }

    // The split of a name into stem and extension (from the last dot, dot included); a
    // trailing dot alone is no extension.
    static void split(const QString& name, QString& stem, QString& extension);

    // The original-name anchor: every "%f" in stem replaced by originalStem, matched exactly;
    // the text put in is not searched again.
    static QString replaceAnchor(const QString& stem, const QString& originalStem);

private:
    // The rules of convert(), in the order it runs them.
    QString folderSuggestion(bool startsFolder); // the suggestion of the row's folder
    void reportProgress(const QString& oldName);
    QString removeDigitsAndReplace(QString stem);
    // The serial number as the stem; false when the counter has no number for the row.
    bool numberInSeries(QString& stem, bool startsFolder);
    QString stripCharacters(QString stem) const; // leading and trailing characters
    QString addPrefixAndSuffix(QString stem, bool useSuggestion, const QString& suggestion) const;
    // Each builds the entry's path only when its option reads the file. The song tags: MP3, and
    // with the audio-tags option the other audio formats.
    QString nameFromSongTags(
        const QString& stem, const QString& folder, const QString& oldName, const QString& extension);
    QString nameFromPhotoDate(
        const QString& stem, const QString& folder, const QString& oldName, const QString& extension);
    QString applyNameCase(const QString& stem, bool shield); // name case, capitals after separators
    QString tidySpaces(QString name) const; // extra and leading spaces

    Options& m_options;
    ConversionState& m_state;
    Messenger& m_messenger;
    Progress m_progress;
    SerialCounter m_serial;
    Id3v1Reader m_tags;
    Id3v2Reader m_tags2;
    AudioTagReader m_audioTags;
    PatternReplacer m_patterns;
    PhotoReader m_photos;
    const SuggestionList* m_suggestions = nullptr;
    int m_suggestionRow = 0; // 1-based row of the SuggestionList of the current folder
    // The characters that raise the next one, read from the caps list m_capsList.
    QStringList m_capsList;
    std::optional<CaseRules::CapsAfter> m_capsAfter;
    std::optional<CaseRules::CapsAfter> m_shieldedCapsAfter; // with the shielded "%"
};
