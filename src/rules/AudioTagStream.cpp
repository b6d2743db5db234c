// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/AudioTagStream.h"

#include <algorithm>
#include <climits>

PagedFile::PagedFile(ReadableFile& file, qint64 budget)
    : m_file(file)
    , m_left(std::max<qint64>(budget, 0))
{
}

Error PagedFile::load(qint64 first, qint64 last)
{
    // Page numbers are turned into bytes and cut at the file's size and the budget left. For
    // example, pages 2 to 3 of a 10000-byte file give from = 8192 and wanted = min(16384, 10000) −
    // 8192 = 1808.
    const qint64 from = first * kPageSize;
    const qint64 wanted = std::min(std::min((last + 1) * kPageSize, m_file.size()) - from, m_left);
    // With no budget left, or a range past the end, nothing is loaded. read() then finds the page
    // missing and stops.
    if (wanted <= 0)
        return Error();
    QByteArray bytes;
    m_failure = m_file.read(from, wanted, bytes);
    if (m_failure.failed())
        return m_failure;
    // The budget falls by the bytes actually read, which can be fewer than wanted.
    m_left -= bytes.size();
    for (qint64 at = 0, page = first; at < bytes.size(); at += kPageSize, ++page)
        m_pages.emplace(page, bytes.mid(at, kPageSize));
    return Error();
}

Error PagedFile::read(qint64 offset, qint64 n, QByteArray& data)
{
    data.clear();
    // A failure sticks: after the first one, every read gives it again and no bytes.
    if (m_failure.failed())
        return m_failure;
    if (offset < 0 || n <= 0 || offset >= m_file.size())
        return Error();
    // end is clipped to the file's size. For example, offset 4000 and n 200 in a 10000-byte file
    // give end 4200, which spans pages 0 to 1.
    const qint64 end = offset + std::min(n, m_file.size() - offset);
    const qint64 last = (end - 1) / kPageSize;
    data.reserve(end - offset);
    for (qint64 page = offset / kPageSize; page <= last; ++page) {
        if (!m_pages.count(page)) {
            qint64 run = page;
            // The run is stretched over the following missing pages, up to last, so that all of
            // them come from one read of the file.
            while (run < last && !m_pages.count(run + 1))
                ++run;
            if (load(page, run).failed()) {
                data.clear();
                return m_failure;
            }
        }
        const auto found = m_pages.find(page);
        if (found == m_pages.end())
            break;
        const QByteArray& bytes = found->second;
        const qint64 begin = std::max(offset - page * kPageSize, qint64 { 0 });
        const qint64 stop = std::min(end - page * kPageSize, qint64 { bytes.size() });
        if (stop > begin)
            data.append(bytes.constData() + begin, stop - begin);
        if (bytes.size() < kPageSize)
            break; // the budget or the file ended within this page
    }
    return Error();
}

AudioTagStream::AudioTagStream(ReadableFile& file, QByteArray name)
    : m_file(file)
    , m_name(std::move(name))
{
}

void AudioTagStream::setStart(qint64 start)
{
    m_start = std::clamp<qint64>(start, 0, m_file.size());
    m_position = 0;
}

void AudioTagStream::seek(long offset, Position p)
{
    // End counts from the stream's length, which leaves out the bytes before m_start.
    const qint64 base = p == Current ? m_position : p == End ? m_file.size() - m_start : 0;
    // As a file stream does: a seek before the beginning fails and leaves the position; one past
    // the end is allowed, and reads from there give nothing.
    qint64 to = 0;
    if (!__builtin_add_overflow(base, qint64 { offset }, &to) && to >= 0)
        m_position = to;
}

QByteArray AudioTagStream::read(qint64 offset, qint64 n)
{
    QByteArray data;
    // Because of short-circuiting, only reads that pass the range checks count toward kMaxReads.
    // After kMaxReads counted reads, every read gives nothing.
    if (n <= 0 || offset < 0 || offset >= m_file.size() - m_start || ++m_reads > kMaxReads
        || m_file.read(m_start + offset, n, data).failed())
        return QByteArray();
    return data;
}

TagLib::ByteVector AudioTagStream::readBlock(unsigned long length)
{
    // The length is clamped to LONG_MAX so that the conversion to qint64 stays positive.
    const QByteArray data = read(m_position, static_cast<qint64>(std::min<unsigned long>(length, LONG_MAX)));
    // The position advances by the bytes received, so a short read near the end leaves it at the
    // end.
    m_position += data.size();
    return TagLib::ByteVector(data.constData(), static_cast<unsigned int>(data.size()));
}
