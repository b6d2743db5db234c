// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Converter.h"

#include "rules/CaseRules.h"
#include "rules/CleanupRules.h"
#include "rules/Mp3Naming.h"
#include "rules/PhotoNaming.h"
#include "settings/Options.h"

Converter::Converter(
    Options& options, ConversionState& state, FileSystem& fs, Messenger& messenger, Progress progress)
    : m_options(options)
    , m_state(state)
    , m_messenger(messenger)
    , m_progress(std::move(progress))
    , m_serial(options)
    , m_tags(fs)
    , m_tags2(fs)
    , m_audioTags(fs)
    , m_photos(fs)
{
}

void Converter::split(const QString& name, QString& stem, QString& extension)
{
    // Splits at the last dot: "archive.tar.gz" gives "archive.tar" and ".gz", "name." gives "name"
    // and no extension, and ".profile" gives an empty stem and ".profile".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) {
        stem = name;
        extension.clear();
    } else {
        stem = name.left(dot);
        extension = name.mid(dot);
        if (extension.size() == 1) // a trailing dot disappears from the new name
            extension.clear();
    }
}

namespace {

const QChar kShieldedPercent(0xFDD0);

// Every "%" that starts "%f" or "%F" becomes the noncharacter.
QString shieldPercents(QString stem)
{
    // Matches "f" in either case, as the check in convert does; the loop stops one short of the
    // end because a "%" needs a following character.
    for (qsizetype i = 0; i + 1 < stem.size(); ++i)
        if (stem[i] == u'%' && (stem[i + 1] == u'f' || stem[i + 1] == u'F'))
            stem[i] = kShieldedPercent;
    return stem;
}

}

QString Converter::replaceAnchor(const QString& stem, const QString& originalStem)
{
    static const QString anchor = QStringLiteral("%f");
    // A stem without "%" is returned before the substring search.
    if (!stem.contains(u'%') || !stem.contains(anchor))
        return stem;
    QString out;
    qsizetype from = 0;
    // Copies the text before each anchor, then originalStem, and resumes the search after the
    // anchor, so the inserted stem is never searched: "x%fy%f" with "ab" gives "xabyab".
    for (qsizetype at = stem.indexOf(anchor); at >= 0; at = stem.indexOf(anchor, from)) {
        out += QStringView(stem).mid(from, at - from);
        out += originalStem;
        from = at + anchor.size();
    }
    out += QStringView(stem).mid(from);
    return out;
}

QString Converter::convert(
    const QString& folder, const QString& oldName, bool useSuggestion, bool startsFolder, bool resetPass)
{
    // The reset call touches only the suggestion row; the pass counters in state are left alone.
    if (resetPass) {
        m_suggestionRow = 0;
        return QString();
    }
    // The suggestion row advances only on rows that use suggestions, because folderSuggestion is
    // called only for them.
    const QString suggestion = useSuggestion ? folderSuggestion(startsFolder) : QString();
    reportProgress(oldName);
    m_state.rowRemark.clear();

    QString stem, extension;
    split(oldName, stem, extension);
    const QString originalStem = stem;
    // A "%f" that the old name itself holds is text, not an anchor: from the prefix on, its "%"
    // is held as a noncharacter and given back after the anchors are replaced, so that
    // "50%fat.txt" does not become "5050%fatat.txt". The rules before see the "%" itself.
    const bool shield = stem.contains(u'%') && stem.contains(QLatin1String("%f"), Qt::CaseInsensitive)
        && !oldName.contains(kShieldedPercent);

    stem = removeDigitsAndReplace(stem);
    // With serial naming the stem becomes the serial number, so the output of the digit and
    // replace rules is discarded.
    if (!numberInSeries(stem, startsFolder)) {
        // No number the 16-bit counter can hold: the row keeps its name and says why.
        m_state.pendingRemark = m_serial.remark();
        ++m_state.convertedCount;
        return QString();
    }
    stem = stripCharacters(stem);
    // Shielding comes after stripping, so the strip counts see "%" itself, and before the prefix
    // and suffix, so a "%f" they add stays an anchor.
    if (shield)
        stem = shieldPercents(stem);
    stem = addPrefixAndSuffix(stem, useSuggestion, suggestion);
    stem = nameFromSongTags(stem, folder, oldName, extension);
    stem = nameFromPhotoDate(stem, folder, oldName, extension);
    stem = applyNameCase(stem, shield);
    // Anchors are replaced after the case rule, so the inserted original stem keeps its own
    // capitals.
    stem = replaceAnchor(stem, originalStem);
    if (shield)
        stem.replace(kShieldedPercent, u'%');
    extension = CaseRules::extensionCase(extension, m_options.extensionCase);
    QString name = tidySpaces(stem + extension);
    // Length and illegal characters are checked on every name.
    name = CleanupRules::replaceIllegal(name, extension, oldName, m_options, m_messenger);

    ++m_state.convertedCount;
    return name;
}

QString Converter::folderSuggestion(bool startsFolder)
{
    // Counts folders since the reset call, so the first folder reads suggestion row 1.
    if (startsFolder)
        ++m_suggestionRow;
    // A folder without a suggestion row puts nothing in front.
    if (m_suggestions && m_suggestionRow >= 1 && m_suggestionRow <= static_cast<int>(m_suggestions->size()))
        return (*m_suggestions)[static_cast<size_t>(m_suggestionRow - 1)].suggestion;
    return QString();
}

void Converter::reportProgress(const QString& oldName)
{
    ++m_state.progressCount;
    if (m_progress)
        m_progress(m_state.progressCount, oldName);
}

QString Converter::removeDigitsAndReplace(QString stem)
{
    // Digits are removed before the replace list runs, so its pairs see the stem without them.
    if (m_options.removeDigits())
        stem = CleanupRules::stripDigits(stem);
    if (!m_options.replaceEnabled())
        return stem;
    if (!m_options.replaceRegex())
        return CleanupRules::replaceIllegalCharacters(stem, m_options);
    // An empty optional means the patterns ran out of their budget: the remark is set and the stem
    // keeps its digit-stripped form.
    if (std::optional<QString> replaced = m_patterns.apply(stem, m_options))
        return *replaced;
    m_state.rowRemark = PatternReplacer::tooComplexRemark();
    return stem;
}

bool Converter::numberInSeries(QString& stem, bool startsFolder)
{
    // The restart comes before next(), so it applies to the folder's first row.
    if (m_options.restartSerialPerFolder() && startsFolder)
        m_serial.restart();
    if (m_options.serialNaming()) {
        stem = m_serial.next();
        // Any fault means the row gets no name; convert reads the reason from m_serial.remark().
        if (m_serial.fault() != SerialCounter::Fault::None)
            return false;
    }
    return true;
}

QString Converter::stripCharacters(QString stem) const
{
    if (m_options.stripPrefix())
        stem = CleanupRules::stripLeading(stem, m_options.stripPrefixCount);
    if (m_options.stripSuffix())
        stem = CleanupRules::stripTrailing(stem, m_options.stripSuffixCount);
    return stem;
}

QString Converter::addPrefixAndSuffix(QString stem, bool useSuggestion, const QString& suggestion) const
{
    // The suggestion takes the prefix's place.
    if (useSuggestion)
        stem = suggestion + stem;
    else if (m_options.prefixEnabled())
        stem = m_options.prefixText() + stem;
    if (m_options.suffixEnabled())
        stem += m_options.suffixText();
    return stem;
}

QString Converter::nameFromSongTags(
    const QString& stem, const QString& folder, const QString& oldName, const QString& extension)
{
    if (!m_options.mp3Naming())
        return stem;
    if (extension.compare(QLatin1String(".mp3"), Qt::CaseInsensitive) == 0)
        return mp3name(stem, folder + oldName, m_options, m_tags, m_tags2);
    if (m_options.audioTags() && AudioTagReader::readsExtension(extension))
        return audioName(stem, folder + oldName, m_options, m_audioTags);
    return stem;
}

QString Converter::nameFromPhotoDate(
    const QString& stem, const QString& folder, const QString& oldName, const QString& extension)
{
    if (!m_options.photoNaming() || !PhotoReader::readsExtension(extension))
        return stem;
    if (!m_photos.load(folder + oldName)) {
        // A picture without a readable date keeps the stem and gets a remark.
        m_state.rowRemark = noDateTakenRemark();
        return stem;
    }
    // A template that gives nothing would leave the extension alone as the name.
    const QString name = photoName(m_options.photoTemplate(), m_photos.taken());
    return name.trimmed().isEmpty() ? stem : name;
}

QString Converter::applyNameCase(const QString& stem, bool shield)
{
    if (!m_options.capsAfter())
        return CaseRules::applyCaseChoice(stem, m_options.nameCase);
    // The characters are read once while the list stays the same. To this rule a shielded "%"
    // is still a "%".
    const QStringList& caps = m_options.capsList();
    // The cache is rebuilt whenever the caps list differs from the last one read, compared by
    // value on each call.
    if (!m_capsAfter || m_capsList != caps) {
        m_capsList = caps;
        m_capsAfter.emplace(caps);
        // The shielded set adds the noncharacter, so a shielded "%" raises the next character as a
        // "%" would.
        m_shieldedCapsAfter.emplace(QStringList(caps) << QString(kShieldedPercent));
    }
    // The shielded set is used only when the row was shielded and "%" is itself a caps entry.
    const bool shielded = shield && caps.contains(QStringLiteral("%"));
    return CaseRules::caseStem(stem, m_options.nameCase, shielded ? &*m_shieldedCapsAfter : &*m_capsAfter);
}

QString Converter::tidySpaces(QString name) const
{
    if (m_options.removeExtraSpaces())
        name = CleanupRules::collapseSpaces(name);
    if (m_options.stripLeadingSpaces())
        name = CleanupRules::stripLeadingSpaces(name);
    return name;
}
