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
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* frame1 = new QGroupBox(QStringLiteral("Select Source"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame1Layout = new QVBoxLayout(frame1);
    m_drive = new DriveList(m_fs, frame1);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_dir = new FolderTree(m_fs, frame1);
    m_dir->setObjectName(QStringLiteral("Dir1"));
    m_dir->setContextMenuPolicy(Qt::CustomContextMenu);
    m_showpath = new QLineEdit(frame1);
    m_showpath->setObjectName(QStringLiteral("showpath"));
    m_showpath->setToolTip(
        QStringLiteral("Direct input bar: You may directly enter the directory path here"));
    QPalette tipColours = m_showpath->palette();
    tipColours.setColor(QPalette::Base, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Text, tipColours.color(QPalette::ToolTipText));
    m_showpath->setPalette(tipColours);
    m_showpath->installEventFilter(this);
    frame1Layout->addWidget(m_drive);
    frame1Layout->addWidget(m_dir, 1);
    frame1Layout->addWidget(m_showpath);

    auto* frame2 = new QGroupBox(QStringLiteral("Files in directory  (Do not select files here)"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* frame2Layout = new QGridLayout(frame2);
    m_file = new QListWidget(frame2);
    m_file->setObjectName(QStringLiteral("File1"));
    m_file->setUniformItemSizes(true);
    auto* label2 = new QLabel(QStringLiteral("File Pattern:"), frame2);
    label2->setObjectName(QStringLiteral("Label2"));
    m_combo = new QComboBox(frame2);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    QFont bold = m_combo->font();
    bold.setBold(true);
    m_combo->setFont(bold);
    label2->setBuddy(m_combo);
    frame2Layout->addWidget(m_file, 0, 0, 1, 2);
    frame2Layout->addWidget(label2, 1, 0);
    frame2Layout->addWidget(m_combo, 1, 1);
    frame2Layout->setColumnStretch(1, 1);
    frame2Layout->setRowStretch(0, 1);

    // Each frame takes half the width, as the two buttons below them do.
    layout->addWidget(frame1, 1);
    layout->addWidget(frame2, 1);

    connect(m_drive, &QComboBox::activated, this, &FolderBrowser::driveChosen);
    connect(
        m_dir, &FolderTree::folderOpened, this, [this](const QString& folder) { setCurrentFolder(folder); });
    connect(m_dir, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { Q_EMIT folderMenuRequested(m_dir->viewport()->mapToGlobal(at)); });
    connect(m_showpath, &QLineEdit::returnPressed, this, &FolderBrowser::typedPathEntered);
    connect(m_combo, &QComboBox::currentTextChanged, this, [this] { listFiles(); });
    connect(m_file, &QListWidget::itemClicked, this, &FolderBrowser::fileListClicked);

    QPointer<QComboBox> combo(m_combo);
    m_options.recurse.onChange([combo](int value) {
        if (!combo)
            return;
        if (value == 1)
            combo->setCurrentIndex(0);
        combo->setEnabled(value != 1);
    });
}

QString FolderBrowser::currentFolder() const
{
    return m_dir->path();
}

QString FolderBrowser::filePattern() const
{
    return m_combo->currentText();
}

QString FolderBrowser::fileCountTip(int count)
{
    return QString::number(count) + QStringLiteral(" file(s) in this directory");
}

Error FolderBrowser::setCurrentFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    const Error e = checkFolder(m_fs, path);
    if (e.ok())
        showFolder(path);
    return e;
}

void FolderBrowser::showFolder(const QString& folder)
{
    m_dir->setPath(folder);
    m_showpath->setText(folder);
    m_drive->selectDriveOf(folder);
    listFiles();
}

Error FolderBrowser::refresh()
{
    m_drive->fill();
    m_drive->selectDriveOf(currentFolder());
    const Error tree = m_dir->refresh();
    const Error files = listFiles();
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
        QSignalBlocker block(m_combo);
        m_combo->clear();
        m_combo->addItems(sorted);
        m_combo->setCurrentIndex(0);
    }
    listFiles();
}

Error FolderBrowser::listFiles()
{
    QStringList names;
    Error listed;
    const QString folder = currentFolder();
    if (!folder.isEmpty()) {
        const int attributes = m_fileListShowsHidden ? Attribute::Hidden : Attribute::Normal;
        listed = m_fs.list(folder, filePattern(), attributes, [&](const ListedEntry& e) {
            names << e.name;
            return true;
        });
        sortIgnoringCase(names);
    }
    m_file->setUpdatesEnabled(false);
    m_file->clear();
    m_file->addItems(names);
    m_file->setUpdatesEnabled(true);
    m_file->setToolTip(fileCountTip(static_cast<int>(names.size())));
    return listed;
}

void FolderBrowser::driveChosen(int index)
{
    const QString root = m_drive->rootAt(index);
    for (;;) {
        const Error e = setCurrentFolder(root);
        if (e.ok())
            return;
        const QString text = e.number == ErrorNumber::DeviceUnavailable
            ? QStringLiteral("The Device is unavailable.\r\nPress RETRY to retry")
            : QStringLiteral("Some error has been trapped !\r\nPress RETRY to retry.");
        if (m_messenger.show(text, QStringLiteral("Error Trapped !"), Messenger::Buttons::RetryCancel)
            != Messenger::Answer::Retry) {
            m_drive->selectDriveOf(currentFolder());
            return;
        }
    }
}

void FolderBrowser::typedPathEntered()
{
    QString typed = m_showpath->text();
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    if (!typed.isEmpty() && !QDir::isAbsolutePath(typed))
        typed = currentFolder() + u'/' + typed;
    const Error e = setCurrentFolder(typed);
    if (e.ok())
        Q_EMIT typedFolderOpened();
    else if (e.number == ErrorNumber::PathNotFound)
        m_showpath->selectAll();
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Selected after the click that gave the focus has placed the cursor.
    if (watched == m_showpath && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_showpath, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}
