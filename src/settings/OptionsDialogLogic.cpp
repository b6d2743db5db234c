#include "settings/OptionsDialogLogic.h"

#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <utility>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kOptions = QStringLiteral("Options");
const QString kHideTips = QStringLiteral("HideTips");
const QString kShowTips = QStringLiteral("Show Tips at Startup");

// Guider notes raised by the dialog.
constexpr int kNoteAdvanced = 1;
constexpr int kNoteSerial = 2;
constexpr int kNoteMp3 = 3;
constexpr int kNoteLogSize = 5;

template <typename... Args, typename Hook> void callIfSet(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

QString flagText(int value)
{
    return value == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

}

OptionsDialogLogic::OptionsDialogLogic(
    Options& options, SettingsStore& store, Messenger& messenger, FileSystem& fs, QString logFile)
    : m_options(options)
    , m_store(store)
    , m_messenger(messenger)
    , m_fs(fs)
    , m_logFile(std::move(logFile))
{
    wireReactions();
}

void OptionsDialogLogic::note(int number)
{
    callIfSet(m_hooks.showGuiderNote, number);
}

// The reactions the record cannot run by itself because they reach windows. The record's own
// (the limit switched on by logging, the log-style group, recursion clearing chkDirs, the
// prefix and suffix texts ticking their boxes) run before these.
void OptionsDialogLogic::wireReactions()
{
    Options& o = m_options;
    // Reading ID3v2 tags is a lasting choice: stored as soon as it changes.
    o.chkID3v2.onChange([this](int v) {
        m_store.save(ProgramInfo::application(), kSettings, QStringLiteral("ID3v2"),
            v == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    });
    o.chkLimit.onChange([this](int v) {
        if (v != 1)
            note(kNoteLogSize);
    });
    // The ID3v1 reader is part of the program, so the check of its presence that could fail
    // elsewhere has nothing to find here: the reaction goes straight to its outcome.
    o.chkMP3.onChange([this](int v) {
        callIfSet(m_hooks.mp3Button, v == 1);
        if (v == 1)
            note(kNoteMp3);
    });
    o.chkSerial.onChange([this](int v) {
        callIfSet(m_hooks.seriesButton, v == 1);
        if (v == 1)
            note(kNoteSerial);
    });
    o.Check2.onChange([this](int v) { callIfSet(m_hooks.hiddenButton, v == 1); });
    o.chksubdir.onChange([this](int v) {
        if (v == 1)
            callIfSet(m_hooks.selectAllFilesPattern);
        callIfSet(m_hooks.patternBoxEnabled, v != 1);
    });
}

void OptionsDialogLogic::load()
{
    advancedUnlocked.set(false);
    m_options.loadDialogValues();
}

bool OptionsDialogLogic::logStyleEnabled() const
{
    return m_options.chkLimit() == 1;
}

bool OptionsDialogLogic::mp3FormatEnabled() const
{
    return m_options.chkMP3() == 1;
}

bool OptionsDialogLogic::serialExtrasEnabled() const
{
    return m_options.chkSerial() == 1;
}

bool OptionsDialogLogic::chkDirsEnabled() const
{
    return m_options.chksubdir() != 1;
}

bool OptionsDialogLogic::replaceEditorEnabled() const
{
    return m_options.chkreplace() == 1;
}

void OptionsDialogLogic::showStep()
{
    m_fcountText
        = m_store.get(ProgramInfo::application(), kSettings, QStringLiteral("fcount"), QStringLiteral("0"));
    const QString showTips
        = m_store.get(ProgramInfo::programFileApplication(), kOptions, kShowTips, QStringLiteral("1"));
    m_options.chkShowTip.set(Numbers::leadingNumber(showTips) != 0 ? 1 : 0);

    std::optional<qint64> bytes;
    EntryInfo info;
    if (!m_logFile.isEmpty() && m_fs.entryInfo(m_logFile, info).ok())
        bytes = info.size;
    m_logSizeText = logSizeText(bytes);
}

QString OptionsDialogLogic::logSizeText(std::optional<qint64> bytes, const QLocale& locale)
{
    if (!bytes)
        return QStringLiteral("0 kb");
    // Tenths of kilobytes, a half rounded up.
    const qint64 tenths = (std::max<qint64>(*bytes, 0) * 10 + 512) / 1024;
    QString whole = tenths / 10 == 0 ? QString() : QString::number(tenths / 10);
    if (whole.size() < 4)
        whole.prepend(u'0');
    return QString(whole + locale.decimalPoint() + QString::number(tenths % 10) + QStringLiteral(" kb"));
}

void OptionsDialogLogic::Command3()
{
    note(kNoteAdvanced);
    if (m_messenger.show(
            QStringLiteral("Confirm Advanced Mode Activation"), QString(), Messenger::Buttons::YesNo)
        == Messenger::Answer::Yes)
        advancedUnlocked.set(true);
}

QString OptionsDialogLogic::illegalCharacterMessage()
{
    return QStringLiteral("This is an illegal charecter, not allowable by the Windows OS\r\n"
                          "Please modify the charecter");
}

void OptionsDialogLogic::txtIllegalLeft(const QString& text)
{
    static const QStringList illegal { QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral("*"),
        QStringLiteral("|"), QStringLiteral("\""), QStringLiteral("<"), QStringLiteral(">"),
        QStringLiteral(":"), QStringLiteral("?") };
    if (illegal.contains(text))
        m_messenger.show(illegalCharacterMessage());
}

QStringList OptionsDialogLogic::cnvChoices()
{
    return { QStringLiteral("(Null)"), QStringLiteral("(Space)"), QStringLiteral("-"), QStringLiteral("_"),
        QStringLiteral("~"), QStringLiteral("`"), QStringLiteral("!"), QStringLiteral("@"),
        QStringLiteral("#"), QStringLiteral("$"), QStringLiteral("%"), QStringLiteral("^"),
        QStringLiteral("&"), QStringLiteral("*"), QStringLiteral("%20") };
}

int OptionsDialogLogic::cnvDefaultIndex()
{
    return 3; // "_"
}

QString OptionsDialogLogic::replaceEntry(EntryPath path, const QString& text)
{
    QString entry = text;
    if (entry.isEmpty())
        entry = QStringLiteral("(Null)");
    else if (entry == QStringLiteral(" "))
        entry = QStringLiteral("(Space)");

    m_options.chkreplace.set(1);

    bool& startsPair = path == EntryPath::EnterKey ? m_enterStartsPair : m_addStartsPair;
    std::vector<ReplacePair> list = m_options.ReplaceList();
    // With the list emptied since the first half was entered there is no pair to complete:
    // the entry starts one instead.
    if (startsPair || list.empty()) {
        list.push_back({ entry, QString() });
        startsPair = false;
    } else {
        list.back().to = entry;
        startsPair = true;
    }
    m_options.ReplaceList.set(list);
    return entry;
}

void OptionsDialogLogic::deleteReplaceRow(int row)
{
    std::vector<ReplacePair> list = m_options.ReplaceList();
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + row);
    m_options.ReplaceList.set(list);
}

QStringList OptionsDialogLogic::capsDisplayOrder(const QStringList& entries)
{
    QStringList sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return sorted;
}

void OptionsDialogLogic::capsEntered(const QString& text)
{
    // An empty edit line holds nothing to capitalise after.
    if (text.isEmpty())
        return;
    if (m_options.cmbCaps().contains(text)) {
        m_messenger.show(QStringLiteral("Exists !"));
        return;
    }
    m_options.cmbCaps.set(QStringList(m_options.cmbCaps()) << text);
}

void OptionsDialogLogic::deleteCapsEntry(const std::optional<QString>& selected)
{
    if (!selected) {
        m_messenger.show(
            QStringLiteral("Select any element to delete"), QStringLiteral("No element selected"));
        return;
    }
    if (m_messenger.show(
            QString(QStringLiteral("This will delete") + *selected), QString(), Messenger::Buttons::OkCancel)
        != Messenger::Answer::Ok)
        return;
    QStringList caps = m_options.cmbCaps();
    caps.removeOne(*selected);
    m_options.cmbCaps.set(caps);
}

void OptionsDialogLogic::cmdResetTip()
{
    if (m_messenger.show(QStringLiteral("Any disabled Tips will be enabled\r\n\r\nReset Tip Status ?"),
            QString(), Messenger::Buttons::YesNo)
        != Messenger::Answer::Yes)
        return;
    m_store.remove(ProgramInfo::application(), kHideTips);
    m_messenger.show(QStringLiteral("Status Reset Complete!"));
}

void OptionsDialogLogic::Command2()
{
    Options& o = m_options;
    o.Option1.set(0);
    o.optcase.set(0);
    o.Check2.set(0);
    o.chkShell.set(1);
    o.chkBackup.set(1);
    o.chkNoPrefix.set(0);
    o.txtNoPrefix.set(QStringLiteral("1"));
    o.chkNoSuffix.set(0);
    o.txtNoSuffix.set(QStringLiteral("1"));
    o.chkNoDigits.set(0);
    o.chkreplace.set(0);
    o.extraspc.set(0);
    o.chklead.set(0);
    o.chkDirs.set(0);
    o.chksubdir.set(0);
    o.chkLog.set(1);
    o.chkLimit.set(0);
    o.chkMP3.set(0);
    o.chkSerial.set(0);
    o.chkPrefix.set(0);
    o.chkSuffix.set(0);
    o.field.set(Options::fieldChoices().first());
    o.chkSilent.set(1);
    o.chkCapAfter.set(1);
    o.chkIllegal.set(1);
    o.txtIllegal.set(QStringLiteral("-"));
    o.txtStart.set(QStringLiteral("1"));
    o.txtStep.set(QStringLiteral("1"));
    o.Text4.set(QStringLiteral("7"));
    o.txtMP3fmt[0].set(QStringLiteral("%a - %t(%m)"));
    o.txtMP3fmt[1].set(QStringLiteral("%a - %t"));
    o.txtMP3fmt[2].set(QStringLiteral("%t (%m)"));
    o.txtMP3fmt[3].set(QStringLiteral("%t"));
}

void OptionsDialogLogic::Command1()
{
    const Options& o = m_options;
    if (o.chkShell() == 1)
        callIfSet(m_hooks.addshell);
    else
        callIfSet(m_hooks.removeshell);

    m_store.save(ProgramInfo::programFileApplication(), kOptions, kShowTips, flagText(o.chkShowTip()));

    callIfSet(m_hooks.fileListShowsHidden, o.Check2() == 1);

    // Each write stands alone: one that fails does not stop the ones after it.
    const QString app = ProgramInfo::application();
    auto save = [&](const QString& key, const QString& value) { m_store.save(app, kSettings, key, value); };
    if (o.chkLog() != 1) {
        save(QStringLiteral("Log"), QStringLiteral("0"));
        return;
    }
    save(QStringLiteral("Log"), QStringLiteral("1"));
    if (o.chkLimit() == 1)
        save(QStringLiteral("Logstyle"), QStringLiteral("1"));
    if (o.Option2() == 1) {
        save(QStringLiteral("Logstyle"), QStringLiteral("2"));
        save(QStringLiteral("Purgeafter"), o.Text1());
    }
    if (o.Option3() == 1)
        save(QStringLiteral("Logstyle"), QStringLiteral("3"));
    if (o.Option4() == 1) {
        save(QStringLiteral("Logstyle"), QStringLiteral("4"));
        save(QStringLiteral("Purgeafter"), o.Text4());
    }
    if (o.chkLimit() != 1)
        save(QStringLiteral("Logstyle"), QStringLiteral("0"));
}
