// SPDX-License-Identifier: Apache-2.0
#include "patients/FdOutputBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include <unistd.h>

FdOutputBuffer::FdOutputBuffer(int fd, bool flushEachLine)
    : m_fd(fd), m_flushEachLine(flushEachLine), m_buffer(std::size_t{1} << 16)
{
    // The put area spans the whole 64 KiB buffer, so overflow and the draining in xsputn only run
    // once it is full.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

FdOutputBuffer::~FdOutputBuffer()
{
    // Whatever is still buffered is written here; a failure is only kept in m_error, since a
    // destructor has no way to report it.
    Drain();
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type ch)
{
    // The put area is full here, so it is emptied first; a failed drain returns eof, which the
    // stream takes as a failed write.
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        // Only a newline in ch is checked; a line completed through the put area without overflow
        // waits for the next drain or sync.
        if (m_flushEachLine && traits_type::to_char_type(ch) == '\n' && !Drain())
            return traits_type::eof();
    }
    return traits_type::not_eof(ch);
}

std::streamsize FdOutputBuffer::xsputn(const char* data, std::streamsize count)
{
    std::streamsize done = 0;
    while (done < count) {
        // The buffer is emptied only when full, so a write longer than 64 KiB goes out in
        // buffer-sized pieces; on failure the count accepted so far is returned, and the stream
        // treats a short count as failure.
        if (pptr() == epptr() && !Drain())
            return done;
        const std::streamsize room = epptr() - pptr();
        const std::streamsize n = std::min(room, count - done);
        std::memcpy(pptr(), data + done, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        done += n;
    }
    // The whole of data is searched, so one newline anywhere sends everything buffered; a failure
    // then reports 0 characters written.
    if (m_flushEachLine && std::memchr(data, '\n', static_cast<std::size_t>(count)) != nullptr && !Drain())
        return 0;
    return done;
}

int FdOutputBuffer::sync()
{
    return Drain() ? 0 : -1;
}

bool FdOutputBuffer::Drain()
{
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    // Partial writes move p forward and EINTR retries; after the first error nothing more is
    // written, so later drains discard what is buffered.
    while (left > 0 && m_error == 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The put area is reset even after a failure, so further output keeps finding room instead of
    // calling overflow again and again.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return m_error == 0;
}

std::string OutputFailureReason(const std::ostream& out, const std::string& fallback)
{
    // Only a stream whose rdbuf is an FdOutputBuffer that recorded an errno gives the system's
    // text; any other buffer, or no error, gives fallback.
    const auto* buffer = dynamic_cast<const FdOutputBuffer*>(out.rdbuf());
    if (buffer != nullptr && buffer->Error() != 0)
        return std::strerror(buffer->Error());
    return fallback;
}
