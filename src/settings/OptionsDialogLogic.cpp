// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OptionsDialogLogic.h"

#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/OptionTable.h"
#include "settings/Options.h"
#include "settings/ReplacePattern.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <utility>

namespace {

// Guider notes raised by the dialog.
constexpr int kNoteAdvanced = 1;
// Note 4 is not raised by the dialog; these are the numbers passed to the showGuiderNote hook.
constexpr int kNoteSerial = 2;
constexpr int kNoteMp3 = 3;
constexpr int kNoteLogSize = 5;

// Calls the hook only when the std::function holds a target, so an unset hook is a no-op. Args are
// deduced from the trailing arguments and forwarded as given.
template <typename... Args, typename Hook> void callIfSet(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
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
    // Wired before any load, so the changes made by load() and by every later setter already reach
    // the store and the hooks.
    wireReactions();
}

void OptionsDialogLogic::note(int number)
{
    callIfSet(m_hooks.showGuiderNote, number);
}

// The reactions the record cannot run by itself because they reach windows. The record's own
// (the limit switched on by logging, the log-style group, recursion clearing renameFolders, the
// prefix and suffix texts ticking their boxes) run before these.
void OptionsDialogLogic::wireReactions()
{
    Options& o = m_options;
    // A stored flag or text is a lasting choice: stored as soon as it changes.
    for (const OptionRow& row : OptionTable::rows()) {
        // The lambda captures the key by value, so it stays valid after the loop moves on to the
        // next row.
        const QLatin1String key(row.storedKey);
        const auto save = [this, key](const QString& v) {
            m_store.save(ProgramInfo::application(), SettingsKeys::Settings, key, v);
        };
        // row.storage tells which member-pointer type row.field holds, and the std::get type must
        // match it. Rows of any other storage kind get no save reaction.
        if (row.storage == OptionStorage::Flag)
            (o.*std::get<Options::Flag Options::*>(row.field)).onChange([save](bool on) {
                // A flag is written "1" or "0", whatever text it was read from.
                save(Options::storedFlagText(on));
            });
        else if (row.storage == OptionStorage::Text)
            (o.*std::get<Options::Text Options::*>(row.field)).onChange(save);
        else if (row.storage == OptionStorage::Choice)
            (o.*std::get<Options::Choice Options::*>(row.field)).onChange([save](int value) {
                // A choice is written as its decimal index, so "none selected" is stored as "-1".
                save(QString::number(value));
            });
    }
    // Only switching the limit off raises note 5; switching it on shows nothing.
    o.limitLogSize.onChange([this](bool on) {
        if (!on)
            note(kNoteLogSize);
    });
    // The ID3v1 reader is part of the program, so the check of its presence that could fail
    // elsewhere has nothing to find here: the reaction goes straight to its outcome.
    o.mp3Naming.onChange([this](bool on) {
        // The toolbar button follows the field both ways, but note 3 only appears when MP3 naming
        // is switched on.
        callIfSet(m_hooks.mp3Button, on);
        if (on)
            note(kNoteMp3);
    });
    o.serialNaming.onChange([this](bool on) {
        callIfSet(m_hooks.seriesButton, on);
        if (on)
            note(kNoteSerial);
    });
    o.includeHidden.onChange([this](bool on) { callIfSet(m_hooks.hiddenButton, on); });
    // Turning recursion on selects "*.*" before the box is disabled, so recursion always works on
    // all files; turning it off only re-enables the box and keeps its selection.
    o.recurse.onChange([this](bool on) {
        if (on)
            callIfSet(m_hooks.selectAllFilesPattern);
        callIfSet(m_hooks.patternBoxEnabled, !on);
    });
}

void OptionsDialogLogic::load()
{
    // Each load relocks the advanced page before the record's values, and their reactions, are
    // loaded.
    advancedUnlocked.set(false);
    m_options.loadDialogValues();
}

bool OptionsDialogLogic::logStyleEnabled() const
{
    return m_options.limitLogSize();
}

bool OptionsDialogLogic::mp3FormatEnabled() const
{
    return m_options.mp3Naming();
}

bool OptionsDialogLogic::photoFormatEnabled() const
{
    return m_options.photoNaming();
}

bool OptionsDialogLogic::serialExtrasEnabled() const
{
    return m_options.serialNaming();
}

bool OptionsDialogLogic::renameFoldersEnabled() const
{
    return !m_options.recurse();
}

bool OptionsDialogLogic::replaceEditorEnabled() const
{
    return m_options.replaceEnabled();
}

void OptionsDialogLogic::showStep()
{
    m_fcountText = m_store.get(
        ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::Fcount, QStringLiteral("0"));
    const QString showTips = m_store.get(ProgramInfo::programFileApplication(), SettingsKeys::Options,
        SettingsKeys::ShowTips, QStringLiteral("1"));
    // Unlike storedFlag, any nonzero leading number reads as on here. An absent key falls back to
    // "1", so tips show by default.
    m_options.showTips.set(Numbers::leadingNumber(showTips) != 0);

    std::optional<qint64> bytes;
    EntryInfo info;
    // Without a log file name, or when its entry cannot be read, bytes stays empty and the text
    // becomes "0 kb".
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
    // Under one kilobyte the whole part is empty, and the padding below turns it into "0". So 0
    // bytes gives "0.0 kb", and 1536 bytes gives "01.5 kb". Four or more digits get no leading
    // zero: 5,000,000 bytes gives "4882.8 kb".
    QString whole = tenths / 10 == 0 ? QString() : QString::number(tenths / 10);
    if (whole.size() < 4)
        whole.prepend(u'0');
    return QString(whole + locale.decimalPoint() + QString::number(tenths % 10) + QStringLiteral(" kb"));
}

void OptionsDialogLogic::enableAdvanced()
{
    // The note returns only once it is closed, so the question always comes after it. Any answer
    // but Yes leaves the lock as it is.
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

void OptionsDialogLogic::illegalReplacementLeft(const QString& text)
{
    static const QStringList illegal { QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral("*"),
        QStringLiteral("|"), QStringLiteral("\""), QStringLiteral("<"), QStringLiteral(">"),
        QStringLiteral(":"), QStringLiteral("?") };
    // The whole text is compared with each entry, so only a text that is exactly one of these
    // characters warns; "a/b" passes silently.
    if (illegal.contains(text))
        m_messenger.show(illegalCharacterMessage());
}

QStringList OptionsDialogLogic::replaceEntryChoices()
{
    return { QStringLiteral("(Null)"), QStringLiteral("(Space)"), QStringLiteral("-"), QStringLiteral("_"),
        QStringLiteral("~"), QStringLiteral("`"), QStringLiteral("!"), QStringLiteral("@"),
        QStringLiteral("#"), QStringLiteral("$"), QStringLiteral("%"), QStringLiteral("^"),
        QStringLiteral("&"), QStringLiteral("*"), QStringLiteral("%20") };
}

int OptionsDialogLogic::replaceEntryDefaultIndex()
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

    // A reference to the entry path's own flag, so Enter and Add alternate From and To
    // independently. After a From typed with Enter, Add still starts a new pair.
    bool& startsPair = path == EntryPath::EnterKey ? m_enterStartsPair : m_addStartsPair;
    std::vector<ReplacePair> list = m_options.replaceList();
    // With the list emptied since the first half was entered there is no pair to complete:
    // the entry starts one instead.
    const bool isFrom = startsPair || list.empty();
    m_entryError.clear();
    // Only a From is checked as a pattern; a To is taken as typed.
    if (isFrom && m_options.replaceRegex()) {
        if (const std::optional<ReplacePattern::Fault> fault = ReplacePattern::fault(entry)) {
            m_entryError = ReplacePattern::describe(entry, *fault);
            m_entryErrorOffset = fault->offset;
            // When refused, the raw text comes back rather than its token, and neither the pair
            // flag nor the list changes.
            return text;
        }
    }

    // Entering any accepted half also switches the replace list on.
    m_options.replaceEnabled.set(true);
    if (isFrom) {
        list.push_back({ entry, QString() });
        startsPair = false;
    } else {
        // The list is non-empty here, because an empty list forces isFrom. Example: Enter "a"
        // gives ("a", ""); then Enter with an empty box gives ("a", "(Null)") and the flag starts
        // a pair again.
        list.back().to = entry;
        startsPair = true;
    }
    m_options.replaceList.set(list);
    return entry;
}

void OptionsDialogLogic::deleteReplaceRow(int row)
{
    std::vector<ReplacePair> list = m_options.replaceList();
    // Row -1 (no selection) and any out-of-range row leave the list untouched.
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + row);
    m_options.replaceList.set(list);
}

QStringList OptionsDialogLogic::capsDisplayOrder(const QStringList& entries)
{
    QStringList sorted = entries;
    // A stable sort, so entries equal apart from case keep their stored order.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return sorted;
}

void OptionsDialogLogic::capsEntered(const QString& text)
{
    // An empty edit line holds nothing to capitalise after.
    if (text.isEmpty())
        return;
    // The check is case-sensitive, so "NASA" can be added beside "nasa".
    if (m_options.capsList().contains(text)) {
        m_messenger.show(QStringLiteral("Exists !"));
        return;
    }
    // A copy with the new entry is set as a whole, so the field sees one change.
    m_options.capsList.set(QStringList(m_options.capsList()) << text);
}

void OptionsDialogLogic::deleteCapsEntry(const std::optional<QString>& selected)
{
    if (!selected) {
        m_messenger.show(
            QStringLiteral("Select any element to delete"), QStringLiteral("No element selected"));
        return;
    }
    // Only Ok deletes; Cancel or closing the box keeps the entry.
    if (m_messenger.show(
            QString(QStringLiteral("This will delete") + *selected), QString(), Messenger::Buttons::OkCancel)
        != Messenger::Answer::Ok)
        return;
    QStringList caps = m_options.capsList();
    // Removes the first equal entry only.
    caps.removeOne(*selected);
    m_options.capsList.set(caps);
}

void OptionsDialogLogic::resetGuiderStatus()
{
    if (m_messenger.show(QStringLiteral("Any disabled Tips will be enabled\r\n\r\nReset Tip Status ?"),
            QString(), Messenger::Buttons::YesNo)
        != Messenger::Answer::Yes)
        return;
    // With no key given, every occurrence of the HideTips section is removed, so every silenced
    // note shows again. The completion message follows whatever the removal returns.
    m_store.remove(ProgramInfo::application(), SettingsKeys::HideTips);
    m_messenger.show(QStringLiteral("Status Reset Complete!"));
}

void OptionsDialogLogic::restoreDefaults()
{
    // Sets each field from its row's defaults column through the fields' setters.
    OptionTable::apply(m_options, &OptionRow::defaults);
}

void OptionsDialogLogic::done()
{
    const Options& o = m_options;
    if (o.folderCommands())
        callIfSet(m_hooks.addFolderCommands);
    else
        callIfSet(m_hooks.removeFolderCommands);

    // Stored under the program file's name, the same place showStep reads it from.
    m_store.save(ProgramInfo::programFileApplication(), SettingsKeys::Options, SettingsKeys::ShowTips,
        Options::storedFlagText(o.showTips()));

    callIfSet(m_hooks.fileListShowsHidden, o.includeHidden());

    // Each write stands alone: one that fails does not stop the ones after it.
    const QString app = ProgramInfo::application();
    auto save = [&](const QString& key, const QString& value) {
        m_store.save(app, SettingsKeys::Settings, key, value);
    };
    // With logging off only "Log" is written; the stored style and limit stay as they were.
    if (!o.logging()) {
        save(SettingsKeys::Log, QStringLiteral("0"));
        return;
    }
    save(SettingsKeys::Log, QStringLiteral("1"));
    // Example: with the limit on and PurgeByRuns, Logstyle becomes "1" and then "4", and
    // Purgeafter takes logRunLimit. With the limit on and no style button, "1" remains, which
    // matches LogStyle::None.
    if (o.limitLogSize())
        save(SettingsKeys::Logstyle, QStringLiteral("1"));
    // The style is written even with the limit off, which then overwrites it.
    if (o.logStyle != LogStyle::None)
        save(SettingsKeys::Logstyle, QString::number(static_cast<int>(o.logStyle())));
    if (o.logStyle == LogStyle::PurgeBySize)
        save(SettingsKeys::Purgeafter, o.logSizeLimit());
    if (o.logStyle == LogStyle::PurgeByRuns)
        save(SettingsKeys::Purgeafter, o.logRunLimit());
    // With the limit off, the style written above is replaced by "0".
    if (!o.limitLogSize())
        save(SettingsKeys::Logstyle, QStringLiteral("0"));
}
