// SPDX-License-Identifier: Apache-2.0
#include "cli/Cli.h"
#include "patients/FdOutputBuffer.h"
#include "patients/StandardStreams.h"

#include <iostream>
#include <ostream>

#include <unistd.h>

int main(int argc, char** argv)
{
    KeepStandardDescriptorsTaken();
    // Standard output through a buffer that remembers why a write failed; line by line on a
    // terminal so that it interleaves with the messages on standard error.
    FdOutputBuffer outBuffer(STDOUT_FILENO, ::isatty(STDOUT_FILENO) == 1);
    std::ostream out(&outBuffer);
    int status = RunCli(argc, argv, out, std::cerr);
    std::cerr.flush();
    if (!std::cerr && status == 0)
        status = 1;
    return status;
}
