// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"
#include "platform/FileSystem.h"

#include <QByteArray>

#include <tiostream.h>

#include <unordered_map>

// A file opened for reading, read in pages of kPageSize bytes that are each read from the file at
// most once and kept, up to a budget: however often the same bytes are asked for, the file gives
// at most min(budget, its size) bytes in all. A read gives the bytes from its offset on as far
// as they can be had: fewer where the file ends or where the budget runs out, as if the file
// ended there. Runs of missing pages are read with one call. Once a read of the file fails, every
// read fails (failed() tells), so that what was read is never taken for the whole file.
class PagedFile : public ReadableFile {
public:
    static constexpr qint64 kPageSize = 4096;

    // file must outlive this object.
    PagedFile(ReadableFile& file, qint64 budget);

    qint64 size() const override { return m_file.size(); }
    Error read(qint64 offset, qint64 n, QByteArray& data) override;

    // The failure of the first read of the file that failed; none while every read succeeded.
    const Error& failure() const { return m_failure; }
    bool failed() const { return m_failure.failed(); }

private:
    // Reads the pages first to last that are not yet kept; false when none could be read.
    Error load(qint64 first, qint64 last);

    ReadableFile& m_file;
    qint64 m_left;
    Error m_failure;
    std::unordered_map<qint64, QByteArray> m_pages; // by page number; only the last may be short
};

// The TagLib stream over a ReadableFile: read only, every byte through the file's read(offset,
// n); seeks read nothing. It may start later than the file (setStart), so that TagLib sees a
// file without what lies before. It answers at most kMaxReads reads, and nothing after them, as
// if the file ended there: TagLib takes one read or more for each box, block, chunk, object or
// page of a container and keeps an object for each, so a file of millions of tiny ones would
// otherwise cost seconds and hundreds of MiB within the byte bound; sound files need far fewer.
class AudioTagStream : public TagLib::IOStream {
public:
    static constexpr int kMaxReads = 100000;

    // file must outlive this object; name is what TagLib is told the file is called.
    AudioTagStream(ReadableFile& file, QByteArray name);

    // Where the stream begins in the file; the position goes back to the new beginning.
    void setStart(qint64 start);

    TagLib::FileName name() const override { return m_name.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override { }
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override { }
    void removeBlock(unsigned long, unsigned long) override { }
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p) override;
    long tell() const override { return static_cast<long>(m_position); }
    long length() override { return static_cast<long>(m_file.size() - m_start); }
    void truncate(long) override { }

    // The bytes from offset (of the stream) on, at most n, as readBlock gives them.
    QByteArray read(qint64 offset, qint64 n);

private:
    ReadableFile& m_file;
    QByteArray m_name;
    qint64 m_start = 0;
    qint64 m_position = 0; // in the stream
    int m_reads = 0;
};
