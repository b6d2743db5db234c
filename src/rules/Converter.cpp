#include "rules/Converter.h"

#include "rules/CaseRules.h"
#include "rules/CleanupRules.h"
#include "rules/Mp3Naming.h"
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
{
}

void Converter::split(const QString& name, QString& stem, QString& extension)
{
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
    for (qsizetype i = 0; i + 1 < stem.size(); ++i)
        if (stem[i] == u'%' && (stem[i + 1] == u'f' || stem[i + 1] == u'F'))
            stem[i] = kShieldedPercent;
    return stem;
}

}

QString Converter::replaceAnchor(const QString& stem, const QString& originalStem)
{
    static const QString anchor = QStringLiteral("%f");
    if (!stem.contains(anchor))
        return stem;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = stem.indexOf(anchor); at >= 0; at = stem.indexOf(anchor, from)) {
        out += QStringView(stem).mid(from, at - from);
        out += originalStem;
        from = at + anchor.size();
    }
    out += QStringView(stem).mid(from);
    return out;
}

QString Converter::convert(const QString& fPath, const QString& fName, bool suggest, bool dchange, bool r)
{
    if (r) {
        m_suggestionRow = 0;
        return QString();
    }
    Options& o = m_options;

    // 1. Suggestion of this row's folder.
    QString suggestion;
    if (suggest) {
        if (dchange)
            ++m_suggestionRow;
        // A folder without a suggestion row puts nothing in front.
        if (m_suggestions && m_suggestionRow >= 1
            && m_suggestionRow <= static_cast<int>(m_suggestions->size()))
            suggestion = (*m_suggestions)[static_cast<size_t>(m_suggestionRow - 1)].suggestion;
    }

    // 2. Progress.
    ++m_state.progressCount;
    if (m_progress)
        m_progress(m_state.progressCount, fName);

    // 3. Split.
    QString stem, extension;
    split(fName, stem, extension);
    const QString originalStem = stem;
    // A "%f" that the old name itself holds is text, not an anchor: from the prefix step on,
    // its "%" is held as a noncharacter and given back after the anchors are replaced, so that
    // "50%fat.txt" does not become "5050%fatat.txt". The rules before see the "%" itself.
    const bool shield
        = stem.contains(QLatin1String("%f"), Qt::CaseInsensitive) && !fName.contains(kShieldedPercent);

    // 4. Digits.
    if (o.chkNoDigits == 1)
        stem = CleanupRules::nodigits(stem);
    // 5. Replace list.
    if (o.chkreplace == 1)
        stem = CleanupRules::nobadchar(stem, o);
    // 6. Serial restart.
    if (o.chkRestart == 1 && dchange)
        m_serial.AutoSerial(QStringLiteral("z"), true);
    // 7. Serial number.
    if (o.chkSerial == 1) {
        stem = m_serial.AutoSerial(QStringLiteral("z"), false);
        if (m_serial.fault() != SerialCounter::Fault::None) {
            // No number the 16-bit counter can hold: the row keeps its name and says why.
            m_state.pendingRemark = m_serial.remark();
            ++m_state.convertedCount;
            return QString();
        }
    }
    // 8. Leading characters.
    if (o.chkNoPrefix == 1)
        stem = CleanupRules::stripLeading(stem, o.txtNoPrefix);
    // 9. Trailing characters.
    if (o.chkNoSuffix == 1)
        stem = CleanupRules::stripTrailing(stem, o.txtNoSuffix);
    if (shield)
        stem = shieldPercents(stem);
    // 10. Prefix: the suggestion takes the prefix's place.
    if (suggest)
        stem = suggestion + stem;
    else if (o.chkPrefix == 1)
        stem = o.txtPrefix() + stem;
    // 11. Suffix.
    if (o.chkSuffix == 1)
        stem += o.txtSuffix();
    // 12. MP3 name from the tag of the row's own file.
    if (o.chkMP3 == 1 && extension.toLower() == QLatin1String(".mp3"))
        stem = mp3name(stem, fPath + fName, o, m_tags, m_tags2);
    // 13. Name case (always).
    stem = CaseRules::filecase(stem, o.optcase);
    // 14. Capitals after separators.
    if (o.chkCapAfter == 1) {
        // To this rule a shielded "%" is still a "%".
        if (shield && o.cmbCaps().contains(QStringLiteral("%")))
            stem = CaseRules::MidCAPS(stem, QStringList(o.cmbCaps()) << QString(kShieldedPercent));
        else
            stem = CaseRules::MidCAPS(stem, o.cmbCaps);
    }
    // 15. Original-name anchor.
    stem = replaceAnchor(stem, originalStem);
    if (shield)
        stem.replace(kShieldedPercent, u'%');
    // 16. Extension case.
    extension = CaseRules::extensionCase(extension, o.Option1);
    // 17. Join.
    QString name = stem + extension;
    // 18. Extra spaces.
    if (o.extraspc == 1)
        name = CleanupRules::goodspace(name);
    // 19. Leading spaces.
    if (o.chklead == 1)
        name = CleanupRules::stripLeadingSpaces(name);
    // 20. Length and illegal characters (always).
    name = CleanupRules::chkIllegal(name, fName, o, m_messenger);

    // 21.
    ++m_state.convertedCount;
    return name;
}
