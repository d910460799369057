// SPDX-License-Identifier: Apache-2.0
#include "patients/StandardStreams.h"

#include "patients/FdOutputBuffer.h"

#include <cerrno>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

void KeepStandardDescriptorsTaken()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Only a descriptor that fcntl reports as EBADF counts as closed; an open one, or any
        // other error, is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open takes the lowest free number, and the loop has already filled the lower standard
        // ones, so opened is normally fd itself; otherwise dup2 moves it there. If open fails, fd
        // stays closed.
        const int opened = ::open("/dev/null", O_RDONLY | O_NOCTTY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool CheckOutputWritten(std::ostream& out, std::ostream& err, const std::string& program, const std::string& what)
{
    // Flushing first makes a failed write of still-buffered text show in out's state.
    out.flush();
    if (out)
        return true;
    err << program << ": " << what
        << " could not be written completely: " << OutputFailureReason(out, "the output stream failed") << "\n";
    return false;
}
