// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/Gatherer.h"

#include "job/JobList.h"
#include "job/JobOrder.h"
#include "job/JobView.h"
#include "job/RowDetails.h"
#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "settings/Options.h"

#include <algorithm>

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

const QString seeking = QStringLiteral("Seeking ");

} // namespace

Gatherer::Gatherer(Options& options, FileSystem& fs, Messenger& messenger, JobView& view, JobList& list)
    : m_options(options)
    , m_fs(fs)
    , m_messenger(messenger)
    , m_view(view)
    , m_list(list)
{
}

QString Gatherer::leftOutMessage(int leftOut)
{
    return QStringLiteral("A job can hold at most %1 entries.").arg(JobList::MaxRows) + QLatin1String("\r\n")
        + QStringLiteral("%1 more entries were found and left out of this job.").arg(leftOut);
}

int Gatherer::displayFiles(const QString& currentFolder, const QString& pattern, const QLocale& locale)
{
    m_leftOut = 0;
    const int before = m_list.count();
    const bool recursive = m_options.recurse();
    const QString path = withSlash(currentFolder);
    if (recursive)
        askToBeginTree(currentFolder);
    else
        askToBeginPlain(path);

    // One update for the listing, the details and the selection: the list is shown once.
    m_view.beginListUpdate();
    m_list.reserveAll();
    if (recursive)
        listTree(path, pattern);
    else
        listFolder(path, pattern);
    if (!m_list.isEmpty()) {
        fillRowDetails(m_list, m_fs, m_view, locale);
        orderRows(before);
        m_list.selectAll(true);
    }
    m_view.endListUpdate();

    if (m_leftOut > 0)
        m_messenger.show(
            leftOutMessage(m_leftOut), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
    if (m_list.isEmpty())
        m_messenger.show(QStringLiteral("There are no files in this directory"));
    return m_list.count() - before;
}

void Gatherer::orderRows(int first)
{
    const auto order = static_cast<FileOrder>(m_options.fileOrder());
    if (order == FileOrder::Listed && !m_options.reverseOrder())
        return;
    JobOrder::Progress progress;
    if (JobOrder::readsDatesTaken(order)) {
        m_view.doing(QStringLiteral("Reading the dates pictures were taken..."));
        m_view.setProgressMaximum(m_list.count() - first);
        progress = [this, pacer = ViewPacer()](int done, int) mutable {
            if (pacer.due())
                m_view.setProgress(done);
        };
    }
    m_list.rearrange(
        JobOrder::arrange(m_list, first, m_list.count(), order, m_options.reverseOrder(), &m_fs, progress));
    if (progress) {
        m_view.setProgress(0);
        m_view.doing(QStringLiteral("Ready"));
    }
}

void Gatherer::askToBeginPlain(const QString& path)
{
    if (!m_askToBegin)
        return;
    m_messenger.show(QStringLiteral("Press OK to begin searching for files in ") + path);
}

void Gatherer::askToBeginTree(const QString& folder)
{
    if (!m_askToBegin)
        return;
    m_messenger.show(QStringLiteral("Press OK to begin searching files in ") + folder);
}

void Gatherer::listFolder(const QString& path, const QString& pattern)
{
    int attributeSet = Attribute::Normal;
    if (m_options.includeHidden())
        attributeSet |= Attribute::Hidden;
    if (m_options.renameFolders())
        attributeSet |= Attribute::Directory;

    m_view.beginListUpdate();
    // A listing error (missing folder, unusable pattern) shows nothing of its own: the
    // listing simply ends without rows.
    ViewPacer pacer;
    m_fs.listInOrder(
        path, pattern, attributeSet,
        [&](const ListedEntry& entry) {
            addRow(entry, path);
            return true;
        },
        [&](const ListedEntry& entry) {
            // The status follows the reading, which is where a large folder takes its time.
            if (pacer.due())
                m_view.doing(seeking + path + entry.name);
        });
    m_view.doing(QStringLiteral("Ready"));
    m_view.endListUpdate();
}

void Gatherer::listTree(const QString& path, const QString& pattern)
{
    m_view.beginListUpdate();
    m_pendingFolders.clear();
    m_pendingFolders.push_back(path);
    while (!m_pendingFolders.empty()) {
        // A copy: listTreeFolder inserts into the queue, which moves its elements.
        const QString folder = m_pendingFolders.front();
        m_view.doing(seeking + folder);
        listTreeFolder(folder, pattern);
        m_pendingFolders.pop_front();
    }
    m_view.endListUpdate();
    m_view.doing(QStringLiteral("Ready"));
}

void Gatherer::listTreeFolder(const QString& folder, const QString& pattern)
{
    // Names on Linux may begin or end with spaces, so the folder is taken as it is.
    const QString path = withSlash(folder);
    // A folder that cannot be searched contributes no row and no sub-folder.
    m_fs.listInOrder(path, pattern, -1, [&](const ListedEntry& entry) {
        if (entry.attributes & Attribute::Directory) {
            if (!entry.name.startsWith(u'.')) {
                const auto at
                    = m_pendingFolders.begin() + std::min<std::ptrdiff_t>(1, std::ssize(m_pendingFolders));
                m_pendingFolders.insert(at, path + entry.name + u'/');
            }
        } else {
            addRow(entry, path);
        }
        return true;
    });
}

void Gatherer::addRow(const ListedEntry& entry, const QString& folder)
{
    // The listings call this with the folder they list: every row of a folder shares its
    // one string.
    if (!m_list.append(entry.name, folder)) {
        ++m_leftOut;
        return;
    }
    if (entry.detailed) {
        JobItem& row = m_list.rows().back();
        row.size = entry.size;
        row.modifiedSecs = entry.modifiedSecs;
        row.attributes = entry.attributes;
        row.details = JobItem::Details::Read;
    }
}
