// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/FolderBrowser.h"

#include "app/Volumes.h"
#include "app/widgets/DriveList.h"
#include "app/widgets/FolderTree.h"
#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "settings/Options.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void sortIgnoringCase(QStringList& list)
{
    // A stable sort that ignores case keeps patterns differing only in case in their given order.
    // For example, "*.TXT" stays before "*.txt" if it came first.
    std::stable_sort(list.begin(), list.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

}

FolderBrowser::FolderBrowser(Options& options, FileSystem& fs, Messenger& messenger, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_fs(fs)
    , m_messenger(messenger)
{
    setObjectName(QStringLiteral("FolderBrowser"));
    m_watcher = new QFileSystemWatcher(this);
    // The watcher only raises the flag; nothing is listed again until refreshIfChanged is called.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_listedFolderChanged = true; });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* sourceFrame = new QGroupBox(QStringLiteral("Select Source"), this);
    sourceFrame->setObjectName(QStringLiteral("Frame1"));
    auto* sourceLayout = new QVBoxLayout(sourceFrame);
    m_driveList = new DriveList(m_fs, sourceFrame);
    m_driveList->setObjectName(QStringLiteral("Drive1"));
    m_folderTree = new FolderTree(m_fs, sourceFrame);
    m_folderTree->setObjectName(QStringLiteral("Dir1"));
    // The context menu itself is left to the owner, through folderMenuRequested.
    m_folderTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pathEdit = new QLineEdit(sourceFrame);
    m_pathEdit->setObjectName(QStringLiteral("showpath"));
    m_pathEdit->setToolTip(
        QStringLiteral("Direct input bar: You may directly enter the directory path here"));
    // The input bar takes the style's tool tip colours, so it looks like a tool tip in any style.
    QPalette tipColours = m_pathEdit->palette();
    tipColours.setColor(QPalette::Base, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Text, tipColours.color(QPalette::ToolTipText));
    m_pathEdit->setPalette(tipColours);
    m_pathEdit->setAccessibleName(m_pathEdit->toolTip());
    // The filter selects the bar's text whenever the bar gets the focus.
    m_pathEdit->installEventFilter(this);
    sourceLayout->addWidget(m_driveList);
    sourceLayout->addWidget(m_folderTree, 1);
    sourceLayout->addWidget(m_pathEdit);

    auto* filesFrame = new QGroupBox(QStringLiteral("Files in directory  (Do not select files here)"), this);
    filesFrame->setObjectName(QStringLiteral("Frame2"));
    auto* filesLayout = new QGridLayout(filesFrame);
    m_fileList = new QListWidget(filesFrame);
    m_fileList->setObjectName(QStringLiteral("File1"));
    // Uniform sizes let the list skip measuring every row, which matters in large folders.
    m_fileList->setUniformItemSizes(true);
    m_fileList->setAccessibleName(filesFrame->title());
    auto* patternLabel = new QLabel(QStringLiteral("File Pattern:"), filesFrame);
    patternLabel->setObjectName(QStringLiteral("Label2"));
    m_patternBox = new QComboBox(filesFrame);
    m_patternBox->setObjectName(QStringLiteral("Combo1"));
    m_patternBox->setEditable(true);
    // Typed text is used as the pattern but never added as an entry, so the entries stay those
    // given to setPatterns.
    m_patternBox->setInsertPolicy(QComboBox::NoInsert);
    QFont bold = m_patternBox->font();
    bold.setBold(true);
    m_patternBox->setFont(bold);
    patternLabel->setBuddy(m_patternBox);
    filesLayout->addWidget(m_fileList, 0, 0, 1, 2);
    filesLayout->addWidget(patternLabel, 1, 0);
    filesLayout->addWidget(m_patternBox, 1, 1);
    filesLayout->setColumnStretch(1, 1);
    filesLayout->setRowStretch(0, 1);

    // Each frame takes half the width, as the two buttons below them do.
    layout->addWidget(sourceFrame, 1);
    layout->addWidget(filesFrame, 1);

    connect(m_driveList, &QComboBox::activated, this, &FolderBrowser::driveChosen);
    // The returned error is dropped: a folder that cannot be opened leaves everything as it is,
    // with no message.
    connect(m_folderTree, &FolderTree::folderOpened, this,
        [this](const QString& folder) { setCurrentFolder(folder); });
    connect(m_folderTree, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { Q_EMIT folderMenuRequested(m_folderTree->viewport()->mapToGlobal(at)); });
    connect(m_pathEdit, &QLineEdit::returnPressed, this, &FolderBrowser::typedPathEntered);
    // Every change of the text, key by key, lists the files again.
    connect(m_patternBox, &QComboBox::currentTextChanged, this, [this] { listFiles(); });
    connect(m_fileList, &QListWidget::itemClicked, this, &FolderBrowser::fileListClicked);

    // The guard lets the option's callback outlive the box; once the box is destroyed, the
    // callback does nothing. While the option is on, the first pattern is forced and the box is
    // locked.
    QPointer<QComboBox> combo(m_patternBox);
    m_options.recurse.onChange([combo](bool on) {
        if (!combo)
            return;
        if (on)
            combo->setCurrentIndex(0);
        combo->setEnabled(!on);
    });
}

QString FolderBrowser::currentFolder() const
{
    return m_folderTree->path();
}

QString FolderBrowser::filePattern() const
{
    return m_patternBox->currentText();
}

QString FolderBrowser::fileCountTip(int count)
{
    return QString::number(count) + QStringLiteral(" file(s) in this directory");
}

Error FolderBrowser::setCurrentFolder(const QString& folder)
{
    // cleanPath gives the tree's form; for example, "/home/a/../b/" becomes "/home/b".
    const QString path = QDir::cleanPath(folder);
    const Error e = checkFolder(m_fs, path);
    if (e.ok())
        showFolder(path);
    return e;
}

void FolderBrowser::showFolder(const QString& folder)
{
    // The tree goes first because listFiles reads the current folder from it.
    m_folderTree->setPath(folder);
    m_pathEdit->setText(folder);
    m_driveList->selectDriveOf(folder);
    listFiles();
}

Error FolderBrowser::refreshIfChanged()
{
    return m_listedFolderChanged ? refresh() : Error();
}

Error FolderBrowser::refresh()
{
    // Volumes may have come or gone. fill clears the selection, so it is set again at once.
    m_driveList->fill();
    m_driveList->selectDriveOf(currentFolder());
    const Error tree = m_folderTree->refresh();
    const Error files = listFiles();
    // Both are listed even when the tree fails, and the tree's error wins over the file list's.
    return tree.failed() ? tree : files;
}

void FolderBrowser::setFileListShowsHidden(bool show)
{
    m_fileListShowsHidden = show;
    listFiles();
}

void FolderBrowser::setPatterns(const QStringList& patterns)
{
    QStringList sorted = patterns;
    sortIgnoringCase(sorted);
    {
        // Signals are blocked so that clearing and filling the box do not list the files each
        // time; they are listed once below. With no patterns the box is empty and the pattern is
        // the empty text.
        QSignalBlocker block(m_patternBox);
        m_patternBox->clear();
        m_patternBox->addItems(sorted);
        m_patternBox->setCurrentIndex(0);
    }
    listFiles();
}

Error FolderBrowser::listFiles()
{
    QStringList names;
    Error listed;
    const QString folder = currentFolder();
    // Before any folder is set, the list is emptied and nothing is watched.
    if (!folder.isEmpty()) {
        // Hidden files are listed only while the flag is set.
        const int attributes = m_fileListShowsHidden ? Attribute::Hidden : Attribute::Normal;
        listed = m_fs.listInOrder(folder, filePattern(), attributes, [&](const ListedEntry& e) {
            // Each entry's name is kept, and the callback returns true for every one.
            names << e.name;
            return true;
        });
    }
    // Updates are off while the rows are replaced, so the list paints once.
    m_fileList->setUpdatesEnabled(false);
    m_fileList->clear();
    m_fileList->addItems(names);
    m_fileList->setUpdatesEnabled(true);
    m_fileList->setToolTip(fileCountTip(static_cast<int>(names.size())));
    // The folder is watched after listing, so the flag covers only changes made after this
    // listing.
    watch(folder);
    return listed;
}

void FolderBrowser::watch(const QString& folder)
{
    // The flag is reset even when the folder stays the same, since the listing just made is fresh.
    m_listedFolderChanged = false;
    const QStringList watched = m_watcher->directories();
    // The same single folder stays watched. Otherwise all old paths are dropped and the new one,
    // if any, is added.
    if (watched.size() == 1 && watched.first() == folder)
        return;
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    if (!folder.isEmpty())
        m_watcher->addPath(folder);
}

void FolderBrowser::driveChosen(int index)
{
    const QString root = m_driveList->rootAt(index);
    // Tries again for as long as the user answers Retry; a success ends the loop.
    for (;;) {
        const Error e = setCurrentFolder(root);
        if (e.ok())
            return;
        const QString text = e.number == ErrorNumber::DeviceUnavailable
            ? QStringLiteral("The Device is unavailable.\r\nPress RETRY to retry")
            : QStringLiteral("Some error has been trapped !\r\nPress RETRY to retry.");
        if (m_messenger.show(text, QStringLiteral("Error Trapped !"), Messenger::Buttons::RetryCancel)
            != Messenger::Answer::Retry) {
            // On Cancel, the drive list goes back to the volume of the folder still shown.
            m_driveList->selectDriveOf(currentFolder());
            return;
        }
    }
}

void FolderBrowser::typedPathEntered()
{
    QString typed = m_pathEdit->text();
    // "~" alone becomes the home folder, and "~/music" becomes the home folder plus "/music".
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    // A relative path hangs off the current folder. "docs" in "/home/a" becomes "/home/a/docs"; in
    // "/" it becomes "//docs", which cleanPath turns into "/docs".
    if (!typed.isEmpty() && !QDir::isAbsolutePath(typed))
        typed = currentFolder() + u'/' + typed;
    const Error e = setCurrentFolder(typed);
    // On success the focus moves through typedFolderOpened. On "path not found" the text is
    // selected so typing replaces it. Other errors leave the text as it is.
    if (e.ok())
        Q_EMIT typedFolderOpened();
    else if (e.number == ErrorNumber::PathNotFound)
        m_pathEdit->selectAll();
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Selected after the click that gave the focus has placed the cursor.
    if (watched == m_pathEdit && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_pathEdit, &QLineEdit::selectAll);
    // Every event goes on to the base filter; none is eaten here.
    return QWidget::eventFilter(watched, event);
}
