#include "settings/Options.h"

#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

Options::Options(SettingsStore* store)
    : m_store(store)
{
    txtMP3fmt[0].set(QStringLiteral("%a - %t (%m)"));
    txtMP3fmt[1].set(QStringLiteral("%a - %t"));
    txtMP3fmt[2].set(QStringLiteral("%t (%m)"));
    txtMP3fmt[3].set(QStringLiteral("%t"));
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
    chkLog.onChange([this](int v) {
        // The limit's reaction runs exactly once, whether or not its value changes.
        const int limit = v == 1 ? 1 : 0;
        if (chkLimit() != limit)
            chkLimit.set(limit);
        else
            chkLimit.react();
    });
    chkLimit.onChange([this](int v) {
        if (v != 1)
            return;
        if (Text1().isEmpty())
            Text1.set(m_store ? m_store->get(ProgramInfo::application(), SettingsKeys::Settings,
                          SettingsKeys::Purgeafter, QStringLiteral("105"))
                              : QStringLiteral("105"));
        if (Option2 != 1 && Option3 != 1 && Option4 != 1)
            Option2.set(1);
    });
    Option2.onChange([this](int v) {
        if (v == 1) {
            Option3.set(0);
            Option4.set(0);
        }
    });
    Option3.onChange([this](int v) {
        if (v == 1) {
            Option2.set(0);
            Option4.set(0);
        }
    });
    Option4.onChange([this](int v) {
        if (v == 1) {
            Option2.set(0);
            Option3.set(0);
        }
    });
    chksubdir.onChange([this](int v) {
        if (v == 1)
            chkDirs.set(0);
    });
    txtPrefix.onChange([this](const QString&) { chkPrefix.set(1); });
    txtSuffix.onChange([this](const QString&) { chkSuffix.set(1); });
}

void Options::loadDialogValues()
{
    sldScope.set(2);
    const QString app = ProgramInfo::application();
    auto get = [&](const QString& key, const QString& def) {
        return m_store ? m_store->get(app, SettingsKeys::Settings, key, def) : def;
    };
    Text4.set(get(SettingsKeys::Purgeafter, QStringLiteral("7")));
    chkLog.set(static_cast<int>(Numbers::leadingNumber(get(SettingsKeys::Log, QStringLiteral("1")))));
    switch (static_cast<int>(Numbers::leadingNumber(get(SettingsKeys::Logstyle, QStringLiteral("2"))))) {
    case 0:
        chkLimit.set(0);
        break;
    case 1:
        chkLimit.set(1);
        break;
    case 2:
        Option2.set(1);
        chkLimit.set(1);
        Text1.set(get(SettingsKeys::Purgeafter, QStringLiteral("30")));
        break;
    case 3:
        Option3.set(1);
        chkLimit.set(1);
        break;
    case 4:
        Option4.set(1);
        chkLimit.set(1);
        break;
    default:
        break;
    }
    chkMP3.react();
    chkID3v2.set(static_cast<int>(Numbers::leadingNumber(get(QStringLiteral("ID3v2"), QStringLiteral("0")))));
    ReplaceList.set(defaultReplaceList());
    chkSerial.react();
    field.set(QStringLiteral("Exact"));
    chkIllegal.set(1);
    chkSilent.set(1);
    chkSuggest.set(1);
    chkCapAfter.set(1);
    cmbCaps.set(defaultCapsList());
}

void Options::applyStartupValues()
{
    Option1.set(0);
    optcase.set(0);
    chkBackup.set(1);
    chkNoDigits.set(0);
    chkreplace.set(0);
}

void Options::loadStartupValues()
{
    loadDialogValues();
    applyStartupValues();
}
