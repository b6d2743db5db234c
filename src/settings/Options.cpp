#include "settings/Options.h"

#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

Options::Options(SettingsStore* store)
    : m_store(store)
{
    mp3Templates[0].set(QStringLiteral("%a - %t (%m)"));
    mp3Templates[1].set(QStringLiteral("%a - %t"));
    mp3Templates[2].set(QStringLiteral("%t (%m)"));
    mp3Templates[3].set(QStringLiteral("%t"));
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
    for (int w = 2; w <= 10; ++w)
        out << u' ' + QString::number(w);
    return out;
}

void Options::wireReactions()
{
    logging.onChange([this](int v) {
        // The limit's reaction runs exactly once, whether or not its value changes.
        const int limit = v == 1 ? 1 : 0;
        if (limitLogSize() != limit)
            limitLogSize.set(limit);
        else
            limitLogSize.react();
    });
    limitLogSize.onChange([this](int v) {
        if (v != 1)
            return;
        if (logSizeLimit().isEmpty())
            logSizeLimit.set(m_store ? m_store->get(ProgramInfo::application(), SettingsKeys::Settings,
                                 SettingsKeys::Purgeafter, QStringLiteral("105"))
                                     : QStringLiteral("105"));
        if (logPurgeBySize != 1 && logKeepLastJob != 1 && logPurgeByRuns != 1)
            logPurgeBySize.set(1);
    });
    logPurgeBySize.onChange([this](int v) {
        if (v == 1) {
            logKeepLastJob.set(0);
            logPurgeByRuns.set(0);
        }
    });
    logKeepLastJob.onChange([this](int v) {
        if (v == 1) {
            logPurgeBySize.set(0);
            logPurgeByRuns.set(0);
        }
    });
    logPurgeByRuns.onChange([this](int v) {
        if (v == 1) {
            logPurgeBySize.set(0);
            logKeepLastJob.set(0);
        }
    });
    recurse.onChange([this](int v) {
        if (v == 1)
            renameFolders.set(0);
    });
    prefixText.onChange([this](const QString&) { prefixEnabled.set(1); });
    suffixText.onChange([this](const QString&) { suffixEnabled.set(1); });
}

void Options::loadDialogValues()
{
    suggestScope.set(2);
    const QString app = ProgramInfo::application();
    auto get = [&](const QString& key, const QString& def) {
        return m_store ? m_store->get(app, SettingsKeys::Settings, key, def) : def;
    };
    logRunLimit.set(get(SettingsKeys::Purgeafter, QStringLiteral("7")));
    logging.set(static_cast<int>(Numbers::leadingNumber(get(SettingsKeys::Log, QStringLiteral("1")))));
    switch (static_cast<int>(Numbers::leadingNumber(get(SettingsKeys::Logstyle, QStringLiteral("2"))))) {
    case 0:
        limitLogSize.set(0);
        break;
    case 1:
        limitLogSize.set(1);
        break;
    case 2:
        logPurgeBySize.set(1);
        limitLogSize.set(1);
        logSizeLimit.set(get(SettingsKeys::Purgeafter, QStringLiteral("30")));
        break;
    case 3:
        logKeepLastJob.set(1);
        limitLogSize.set(1);
        break;
    case 4:
        logPurgeByRuns.set(1);
        limitLogSize.set(1);
        break;
    default:
        break;
    }
    mp3Naming.react();
    readId3v2.set(
        static_cast<int>(Numbers::leadingNumber(get(QStringLiteral("ID3v2"), QStringLiteral("0")))));
    replaceList.set(defaultReplaceList());
    serialNaming.react();
    fieldWidth.set(QStringLiteral("Exact"));
    replaceIllegal.set(1);
    silentMode.set(1);
    autoSuggest.set(1);
    capsAfter.set(1);
    capsList.set(defaultCapsList());
}

void Options::applyStartupValues()
{
    extensionCase.set(0);
    nameCase.set(0);
    allowUndo.set(1);
    removeDigits.set(0);
    replaceEnabled.set(0);
}

void Options::loadStartupValues()
{
    loadDialogValues();
    applyStartupValues();
}
