// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Options.h"

#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/OptionTable.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

namespace {

// A stored choice: the part whose value is the text's leading number, else the form value.
OptionValue storedChoice(const OptionRow& row, const QString& stored)
{
    // Only an int-valued part can match, so every part of a Choice row must hold an int or
    // std::get throws; a stored number that is no part's value, such as 7 for parts 0 to 2, gives
    // the form value.
    const double number = Numbers::leadingNumber(stored);
    for (const OptionPart& part : row.parts)
        if (static_cast<double>(std::get<int>(part.value)) == number)
            return part.value;
    return row.form;
}

} // namespace

Options::Options(SettingsStore* store)
    : m_store(store)
{
    // Each row gets its form value in table order, and the reactions are wired only afterwards, so
    // these first sets find no reaction attached.
    for (const OptionRow& row : OptionTable::rows())
        OptionTable::set(*this, row, row.form);
    wireReactions();
}

QStringList Options::defaultCapsList()
{
    return { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
        QStringLiteral("9"), QStringLiteral("_"), QStringLiteral("-"), QStringLiteral("{"),
        QStringLiteral("["), QStringLiteral("("), QStringLiteral(")"), QStringLiteral("]"),
        QStringLiteral("}"), QStringLiteral("."), QStringLiteral("/") };
}

std::vector<ReplacePair> Options::defaultReplaceList()
{
    return { { QStringLiteral("_"), QStringLiteral("(Space)") },
        { QStringLiteral("%20"), QStringLiteral("(Space)") } };
}

QStringList Options::fieldChoices()
{
    QStringList out { QStringLiteral("Exact") };
    // Index 0 is "Exact", and index i from 1 to 9 is the width i + 1, written with a leading
    // space.
    for (int w = 2; w <= 10; ++w)
        out << u' ' + QString::number(w);
    return out;
}

bool Options::storedFlag(const QString& stored)
{
    // Only a leading number of exactly 1 counts as on, so "2" reads as off.
    return Numbers::leadingNumber(stored) == 1;
}

QString Options::storedFlagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void Options::wireReactions()
{
    // A plain set would not react when limitLogSize already equals on, so react() covers that
    // case.
    logging.onChange([this](bool on) {
        // The limit's reaction runs exactly once, whether or not its value changes.
        if (limitLogSize() != on)
            limitLogSize.set(on);
        else
            limitLogSize.react();
    });
    limitLogSize.onChange([this](bool on) {
        // Turning the limit off leaves the size and the style as they are.
        if (!on)
            return;
        // A blank size is filled from the stored "Purgeafter", or "105" without a store; a None
        // style becomes PurgeBySize, so a limit that is on always has a style.
        if (logSizeLimit().isEmpty())
            logSizeLimit.set(m_store ? m_store->get(ProgramInfo::application(), SettingsKeys::Settings,
                                 SettingsKeys::Purgeafter, QStringLiteral("105"))
                                     : QStringLiteral("105"));
        if (logStyle == LogStyle::None)
            logStyle.set(LogStyle::PurgeBySize);
    });
    recurse.onChange([this](bool on) {
        // Turning recursion off does not restore renameFolders.
        if (on)
            renameFolders.set(false);
    });
    // Editing either text ticks its box, even when the new text is empty.
    prefixText.onChange([this](const QString&) { prefixEnabled.set(true); });
    suffixText.onChange([this](const QString&) { suffixEnabled.set(true); });
}

void Options::loadDialogValues()
{
    const QString app = ProgramInfo::application();
    auto get = [&](const QString& key, const QString& def) {
        return m_store ? m_store->get(app, SettingsKeys::Settings, key, def) : def;
    };
    // The logging rows: "Purgeafter" serves both limits, "Logstyle" the limit and the style.
    logRunLimit.set(get(SettingsKeys::Purgeafter, QStringLiteral("7")));
    // Logging's reaction may already set the limit, size and style here; the switch below then has
    // the last word. For style 2, the size is reread from "Purgeafter" with "30" as its default,
    // replacing the reaction's "105". Styles outside 0 to 4 keep what the reaction left.
    logging.set(storedFlag(get(SettingsKeys::Log, QStringLiteral("1"))));
    const int style
        = static_cast<int>(Numbers::leadingNumber(get(SettingsKeys::Logstyle, QStringLiteral("2"))));
    switch (style) {
    case 0:
        limitLogSize.set(false);
        break;
    case 1:
        limitLogSize.set(true);
        break;
    case 2:
        logStyle.set(LogStyle::PurgeBySize);
        limitLogSize.set(true);
        logSizeLimit.set(get(SettingsKeys::Purgeafter, QStringLiteral("30")));
        break;
    case 3:
    case 4:
        // Styles 3 and 4 are taken as LogStyle values by their number.
        logStyle.set(static_cast<LogStyle>(style));
        limitLogSize.set(true);
        break;
    default:
        break;
    }

    // Flag and Text rows use their form value as the default, so a missing key reads as the form.
    // ByHand and None rows get their dialogLoad moment instead.
    for (const OptionRow& row : OptionTable::rows()) {
        if (row.storage == OptionStorage::Flag) {
            const QString stored
                = get(QLatin1String(row.storedKey), storedFlagText(std::get<bool>(row.form)));
            OptionTable::set(*this, row, storedFlag(stored));
        } else if (row.storage == OptionStorage::Text) {
            OptionTable::set(*this, row, get(QLatin1String(row.storedKey), std::get<QString>(row.form)));
        } else if (row.storage == OptionStorage::Choice) {
            OptionTable::set(*this, row, storedChoice(row, get(QLatin1String(row.storedKey), QString())));
        } else {
            OptionTable::apply(*this, row, row.dialogLoad);
        }
    }
}

void Options::applyStartupValues()
{
    OptionTable::apply(*this, &OptionRow::startup);
}

void Options::loadStartupValues()
{
    // The startup moments run after the stored values are loaded, so any row that sets a startup
    // value overrides what was stored.
    loadDialogValues();
    applyStartupValues();
}
