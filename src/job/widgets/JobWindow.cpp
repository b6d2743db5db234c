// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/widgets/JobWindow.h"

#include "job/JobListModel.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int repaintIntervalMs = 100;
// Fitting a column measures at most this many of its longest texts: the widest text is
// among the longest ones, and a full list of 32767 rows is not measured text by text.
constexpr qsizetype measuredPerColumn = 256;

// The status marks: none, a new name computed (a green tick), a problem (a red cross).
// Mark 0 is a clear picture of the same size, so that every name starts at the same place.
QIcon markPicture(int mark)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    if (mark == 0)
        return QIcon(picture);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mark == 1 ? QColor(0x2e, 0x8b, 0x57) : QColor(0xc0, 0x39, 0x2b));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QPen pen(Qt::white, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    if (mark == 1) {
        const QPointF tick[] = { { 4.5, 8.5 }, { 7, 11 }, { 11.5, 5.5 } };
        p.drawPolyline(tick, 3);
    } else {
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    }
    return QIcon(picture);
}

} // namespace

QString JobWindow::caption()
{
    return QStringLiteral("Tamecase Job Dashboard");
}

QSize JobWindow::designMinimumSize()
{
    return QSize(twipsToPixels(6800), twipsToPixels(3510));
}

JobWindow::JobWindow(const QIcon& icon, QWidget* parent)
    : QDialog(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint)
{
    setUpWindow(icon);
    auto* frame = new QFrame(this); // design: Frame3
    frame->setObjectName(QStringLiteral("Frame3"));
    buildListView(frame);
    keepHandSizedColumns();
    buildButtons(frame);
    layOutFrame(frame);
    buildProgressBar();
    buildStatusBar();
    layOut(frame);

    connect(m_jobButton, &QPushButton::clicked, this, &JobWindow::pressJobButton);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void JobWindow::setUpWindow(const QIcon& icon)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(caption());
    if (!icon.isNull())
        setWindowIcon(icon);
    setModal(false);
    setMinimumSize(designMinimumSize());
}

void JobWindow::buildListView(QFrame* frame)
{
    m_listView = new QTableView(frame);
    m_listView->setObjectName(QStringLiteral("ListView1"));
    m_listView->setAccessibleName(QStringLiteral("Files"));
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_listView->setShowGrid(false);
    m_listView->setWordWrap(false);
    m_listView->setTabKeyNavigation(false);
    m_listView->verticalHeader()->hide();
    m_listView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_listView->horizontalHeader()->setHighlightSections(false);
    m_listView->horizontalHeader()->setStretchLastSection(true);
    const int widths[JobList::ColumnCount] = { 220, 220, 140, 70, 80, 260, 200 };
    for (int c = 0; c < JobList::ColumnCount; ++c)
        m_listView->setColumnWidth(c, widths[c]);
    // Hidden while rows are gathered; the buttons keep their places meanwhile.
    QSizePolicy listPolicy = m_listView->sizePolicy();
    listPolicy.setRetainSizeWhenHidden(true);
    m_listView->setSizePolicy(listPolicy);
    m_listView->hide();
    m_listView->installEventFilter(this);
    // A header click asks for an order; the indicator shows the order the list is in.
    m_listView->horizontalHeader()->setSectionsClickable(true);
    connect(m_listView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        Q_EMIT columnClicked(column);
        showSortIndicator();
    });
    // Rows are dragged between rows, never onto one.
    m_listView->setDragDropMode(QAbstractItemView::InternalMove);
    m_listView->setDragDropOverwriteMode(false);
    m_listView->setDefaultDropAction(Qt::MoveAction);
    m_listView->setDropIndicatorShown(true);
    m_listView->setDragEnabled(false);
}

// A width the user drags is kept by every later fitting of the columns.
void JobWindow::keepHandSizedColumns()
{
    QHeaderView* header = m_listView->horizontalHeader();
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
        if (m_userResizing && column >= 0 && column < JobList::ColumnCount)
            m_userSized[static_cast<size_t>(column)] = true;
    });
}

void JobWindow::buildButtons(QFrame* frame)
{
    m_closeButton = new QPushButton(QStringLiteral("&Cancel"), frame);
    m_closeButton->setObjectName(QStringLiteral("Command2"));
    m_jobButton = new QPushButton(QStringLiteral("&Preview"), frame);
    m_jobButton->setObjectName(QStringLiteral("Command1"));
    QFont bold = m_jobButton->font();
    bold.setBold(true);
    m_jobButton->setFont(bold);
    m_jobButton->setDefault(true);
    m_jobButton->setFocus(); // a focused close button would take the default role while it has the focus
}

// The list above, the close button and the job button side by side below it.
void JobWindow::layOutFrame(QFrame* frame)
{
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->setContentsMargins(1, 0, 1, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(m_listView, 0, 0, 1, 2);
    frameLayout->addWidget(m_closeButton, 1, 0);
    frameLayout->addWidget(m_jobButton, 1, 1);
    frameLayout->setRowStretch(0, 1);
    frameLayout->setColumnStretch(1, 1);
}

void JobWindow::buildProgressBar()
{
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
}

void JobWindow::buildStatusBar()
{
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_doing = new QLabel(m_status);
    m_result = new QLabel(m_status);
    // Long activity texts must never widen the window.
    for (QLabel* panel : { m_doing, m_result }) {
        panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        panel->setMinimumWidth(1);
    }
    m_status->addWidget(m_doing, 3);
    m_status->addWidget(m_result, 1);
}

void JobWindow::layOut(QFrame* frame)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
}

JobWindow::~JobWindow()
{
    // The list may belong to a child of the window (JobSession), which QWidget deletes after
    // this: the view and the model that show the list go first. The view stops being watched
    // before it goes, so that no event it sends while it is taken apart reaches eventFilter.
    m_listView->horizontalHeader()->viewport()->removeEventFilter(this);
    m_listView->removeEventFilter(this);
    delete std::exchange(m_listView, nullptr);
    delete m_model;
}

void JobWindow::showList(JobList& list)
{
    Q_ASSERT(!m_model);
    m_model = new JobListModel(list, this);
    m_model->setMarkDecorations(
        { QVariant(markPicture(0)), QVariant(markPicture(1)), QVariant(markPicture(2)) });
    m_listView->setModel(m_model);
    connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &JobWindow::copySelectionToList);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, &JobWindow::showSortIndicator);
    connect(m_model, &JobListModel::rowsDropped, this, &JobWindow::moveRowsRequested);
    showSortIndicator();
}

void JobWindow::setRowsMovable(bool movable)
{
    m_model->setRowsMovable(movable);
    m_listView->setDragEnabled(movable);
}

void JobWindow::showSortIndicator()
{
    // Qt's header turns its indicator at every click; it shows what the model says instead.
    QHeaderView* header = m_listView->horizontalHeader();
    const int column = m_model->sortedColumn();
    const QSignalBlocker quiet(header);
    header->setSortIndicatorShown(column >= 0);
    header->setSortIndicator(column, m_model->sortedOrder());
}

QString JobWindow::doingText() const
{
    return m_doing->text();
}

QString JobWindow::resultText() const
{
    return m_result->text();
}

void JobWindow::setNameEditable(bool editable)
{
    m_model->setNameEditable(editable);
}

void JobWindow::pressJobButton()
{
    setNameEditable(true);
    // Connection point of the job driver (its press()).
    if (m_jobButtonHandler)
        m_jobButtonHandler();
}

void JobWindow::syncSelectionFromList()
{
    QItemSelection selection;
    const JobList& list = m_model->list();
    const int n = list.count();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool selected = i < n && list[i].selected;
        if (selected && start < 0) {
            start = i;
        } else if (!selected && start >= 0) {
            selection.select(m_model->index(start, 0), m_model->index(i - 1, JobList::ColumnCount - 1));
            start = -1;
        }
    }
    QItemSelectionModel* model = m_listView->selectionModel();
    m_copyingSelection = true;
    // Cleared first, so that the model compares the new selection with an empty one.
    model->clearSelection();
    model->select(selection, QItemSelectionModel::Select);
    if (!model->currentIndex().isValid() && n > 0)
        model->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    m_copyingSelection = false;
}

void JobWindow::copySelectionToList(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (m_copyingSelection)
        return;
    JobList& list = m_model->list();
    const int n = list.count();
    for (const QItemSelectionRange& range : deselected) {
        for (int i = range.top(); i <= range.bottom() && i < n; ++i)
            list[i].selected = false;
    }
    for (const QItemSelectionRange& range : selected) {
        for (int i = range.top(); i <= range.bottom() && i < n; ++i)
            list[i].selected = true;
    }
}

void JobWindow::doing(const QString& text)
{
    m_doing->setText(text);
    repaintThrottled();
}

void JobWindow::setResultText(const QString& text)
{
    m_result->setText(text);
}

void JobWindow::setProgressMaximum(int maximum)
{
    m_progressMaximum = maximum;
    // A range of 0..0 would turn the bar into a busy indicator.
    m_progress->setRange(0, std::max(1, maximum));
}

void JobWindow::setProgress(int value)
{
    m_progressValue = value;
    if (value == 0 || value >= m_progressMaximum)
        m_progress->setValue(std::min(value, m_progress->maximum()));
    else
        repaintThrottled();
}

void JobWindow::beginListUpdate()
{
    if (m_updateDepth++ > 0)
        return;
    m_listView->hide();
    m_model->beginListChange();
}

void JobWindow::endListUpdate()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    m_model->endListChange();
    syncSelectionFromList();
    fitColumns();
    m_listView->show();
}

void JobWindow::beginRowMove()
{
    m_model->beginRowMove();
}

void JobWindow::endRowMove(const std::vector<int>& from)
{
    m_model->endRowMove(from);
    syncSelectionFromList();
    const QModelIndex current = m_listView->currentIndex();
    if (current.isValid())
        m_listView->scrollTo(current);
}

void JobWindow::fitColumns()
{
    if (m_model->list().isEmpty())
        return;
    QHeaderView* header = m_listView->horizontalHeader();
    // The last column fills the rest of the width anyway; it is fitted only to be at least as
    // wide as its texts.
    for (int c = 0; c < JobList::ColumnCount; ++c) {
        if (m_userSized[static_cast<size_t>(c)])
            continue;
        const int width = std::max(contentWidth(c), header->sectionSizeHint(c));
        if (width != m_listView->columnWidth(c))
            m_listView->setColumnWidth(c, width);
    }
}

std::vector<QString> JobWindow::longestTexts(int column) const
{
    const JobList& list = m_model->list();
    const int n = list.count();
    // The rows whose texts are looked at. A detail column's text is made from one value (a
    // time, a size, attribute bits) that many rows often share: one row of each value is
    // enough, and the others are never formatted.
    std::vector<int> rows;
    const bool detail
        = column == JobList::LastModified || column == JobList::Attributes || column == JobList::Size;
    if (detail) {
        struct Key {
            JobItem::Details details;
            qint64 value;
            int row;
        };
        std::vector<Key> keys;
        keys.reserve(static_cast<size_t>(n));
        for (int row = 0; row < n; ++row) {
            const JobItem& item = list[row];
            const qint64 value = item.details != JobItem::Details::Read ? 0
                : column == JobList::LastModified                       ? item.modifiedSecs
                : column == JobList::Size                               ? item.size
                                                                        : item.attributes;
            keys.push_back({ item.details, value, row });
        }
        const auto order = [](const Key& a, const Key& b) {
            return a.details != b.details ? a.details < b.details : a.value < b.value;
        };
        std::sort(keys.begin(), keys.end(), order);
        for (size_t k = 0; k < keys.size(); ++k)
            if (k == 0 || order(keys[k - 1], keys[k]))
                rows.push_back(keys[k].row);
    } else {
        rows.resize(static_cast<size_t>(n));
        for (int row = 0; row < n; ++row)
            rows[static_cast<size_t>(row)] = row;
    }

    std::vector<QString> texts;
    texts.reserve(rows.size());
    for (int row : rows)
        texts.push_back(list.text(row, column));
    if (static_cast<qsizetype>(texts.size()) > measuredPerColumn) {
        const auto longest = texts.begin() + measuredPerColumn;
        std::nth_element(texts.begin(), longest - 1, texts.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
        texts.erase(longest, texts.end());
    }
    return texts;
}

int JobWindow::contentWidth(int column) const
{
    const std::vector<QString> texts = longestTexts(column);
    const QFontMetrics metrics(m_listView->font());
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // The item's text margins on both sides, as the list's item delegate draws them.
    const int margin
        = m_listView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_listView) + 1;
    int width = widest + 2 * margin + 6;
    if (column == JobList::OriginalName) { // the status mark comes before the name
        const QSize icon = m_listView->iconSize();
        width += (icon.isValid() ? icon.width() : m_listView->style()->pixelMetric(QStyle::PM_SmallIconSize))
            + 2 * margin;
    }
    return width;
}

void JobWindow::repaintThrottled()
{
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < repaintIntervalMs)
        return;
    repaintNow();
}

void JobWindow::repaintNow()
{
    m_progress->setValue(std::min(m_progressValue, m_progress->maximum()));
    // Paints and other pending non-input events only: the user cannot act during a pass.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceRepaint.start();
}

void JobWindow::reject()
{
    if (m_closeButton->isEnabled())
        close();
}

void JobWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closeButton->isEnabled()) {
        event->ignore();
        return;
    }
    // Once closed, a further close() before the window is gone asks nothing again.
    if (!m_closed && m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

bool JobWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_listView)
        return QDialog::eventFilter(watched, event);
    if (watched == m_listView->horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_userResizing = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_userResizing = false;
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_listView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+A selects every row, whatever other modifier keys are held.
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            m_listView->selectAll();
            return true;
        }
        // Alt+Up and Alt+Down move the selected rows.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::AltModifier) {
            if (m_model->rowsMovable())
                Q_EMIT moveSelectedRequested(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        // F2 edits the label of the current row, whichever of its cells has the focus.
        const QModelIndex current = m_listView->currentIndex();
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && current.isValid()) {
            const QModelIndex label = m_model->index(current.row(), JobList::OriginalName);
            if (m_model->flags(label) & Qt::ItemIsEditable)
                m_listView->edit(label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
