// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/Converter.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <vector>

// One row of a job: the seven columns plus the selection and the status mark. The three
// detail columns are held as read from the disk; their texts are made only when shown
// (JobList::text).
struct JobItem {
    // Whether the details were read: not yet (the columns are blank), read, or not readable
    // ("NA").
    enum class Details : quint8 { Unread, Read, Unavailable };

    // The mark drawn at the row's start; its number is what tamecase-cli --format json prints.
    enum class StatusMark : quint8 {
        None = 0, // as gathered
        NewName = 1, // a new name was computed
        Problem = 2, // no name could be computed, or the rename failed
    };

    QString originalName; // "Original Filename": the name as gathered, never changed
    QString newName; // "New Filename"
    QString path; // "Path": the folder holding the entry, ending with "/"
    QString remarks; // "Remarks"
    qint64 size = 0; // "Size": the length in bytes
    qint64 modifiedSecs = 0; // "Last Modified": seconds since the epoch
    int attributes = 0; // "Attributes": Attribute bits
    int listed = 0; // the row's place in the order its job listed the rows, from 0: what every
                    // other order falls back on
    Details details = Details::Unread;
    bool selected = false;
    StatusMark statusMark = StatusMark::None;

    QString oldFullPath() const { return path + originalName; }
    QString newFullPath() const { return path + newName; }
};

// The rows of a job, in gathering order unless an order was chosen (JobOrder) or rows were
// moved by hand. Indexes here are 0-based; the rows the user sees are numbered from 1. A job
// holds at most MaxRows rows (16-bit row numbers).
class JobList {
public:
    static constexpr int MaxRows = 32767;
    static constexpr int ColumnCount = 7;
    enum Column { OriginalName, NewName, LastModified, Attributes, Size, Path, Remarks };

    static QString columnCaption(int column);

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool isFull() const { return count() >= MaxRows; }

    JobItem& operator[](int index) { return m_rows[static_cast<size_t>(index)]; }
    const JobItem& operator[](int index) const { return m_rows[static_cast<size_t>(index)]; }
    std::vector<JobItem>& rows() { return m_rows; }
    const std::vector<JobItem>& rows() const { return m_rows; }

    // Appends a row (name and folder), listed after every row appended before; false when the
    // list already holds MaxRows rows.
    bool append(const QString& name, const QString& folder);

    // Puts the rows in a new order: row k becomes the row that stood at from[k]. from holds
    // every index once (JobOrder makes it). Linear; the rows are moved, not copied.
    void rearrange(const std::vector<int>& from);
    // Makes room for rows up to MaxRows at once, so that gathering never moves rows.
    void reserveAll() { m_rows.reserve(MaxRows); }

    // Removes every row whose selected flag is clear, keeping the others in order. Linear.
    void removeUnselected();

    void selectAll(bool selected = true);
    void clear()
    {
        m_rows.clear();
        m_listedCount = 0;
    }

    // The text of a cell as the job window shows it; the detail columns are formatted here.
    QString text(int row, int column) const;

    // The locale of the "Last Modified" texts; the system's unless set.
    void setLocale(const QLocale& locale);

private:
    QString modifiedText(qint64 secs) const;

    std::vector<JobItem> m_rows;
    int m_listedCount = 0; // rows appended so far
    QLocale m_locale = QLocale::system();
    // The last "Last Modified" text made: rows of one folder often share their time.
    mutable qint64 m_modifiedSecs = 0;
    mutable QString m_modifiedText;
};

// The job window's state besides the list; discarded with the window. The pipeline's
// counters (pendingRemark, progressCount, convertedCount) come from ConversionState.
struct JobState : ConversionState {
    bool isPreview = true; // preview state: a pass now writes neither journal nor log
    bool undoEnabled = false; // allowUndo was 1 when the window opened
    std::vector<bool> selectedAtPreview; // indexes 0..n, index 0 never set (rows from 1)
    std::vector<bool> startsFolder; // indexes 0..n, index i: row i (from 1) opens a folder
    float previewSeconds = 0;
    float renameSeconds = 0;
};
