// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

// An output stream buffer over a file descriptor that remembers the first error (an errno value),
// so that a failed write can be reported with the system's reason. It does not own the
// descriptor. With flushEachLine, what is written is passed on at every '\n' (for a terminal).
class FdOutputBuffer : public std::streambuf {
public:
    explicit FdOutputBuffer(int fd, bool flushEachLine = false);
    ~FdOutputBuffer() override;
    FdOutputBuffer(const FdOutputBuffer&) = delete;
    FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;

    // The errno of the first failed write, 0 while every write succeeded.
    int Error() const { return m_error; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    bool Drain();

    int m_fd;
    bool m_flushEachLine;
    int m_error = 0;
    std::vector<char> m_buffer;
};

// Why writing to out failed: the system's reason when out writes through an FdOutputBuffer that
// saw an error, else fallback.
std::string OutputFailureReason(const std::ostream& out, const std::string& fallback);
