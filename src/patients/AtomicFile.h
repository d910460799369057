// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// Replaces the file at path crash-safely: write() fills a new file in the same folder, which is
// flushed to disk (fsync) and renamed over path only when everything was written. On any failure
// the new file is removed, the file at path is left as it was, and the result is a message
// naming path and the reason ("Could not save '<path>': <reason>"); nullopt on success.
//
// The new file keeps the permissions of the file it replaces and, where the process may set
// them, its owner and group; a new file gets the usual permissions for the process (0666 less
// the umask).
//
// What path names:
//   - a symbolic link: the file it points to is replaced and the link is kept;
//   - a character device or a FIFO (/dev/null, a named pipe): written into directly, as a shell
//     redirection would, and never replaced;
//   - a folder, a block device, a socket: refused, nothing is written;
//   - a regular file or nothing: replaced or created as above.
//
// The new file has no name while it is written (Linux O_TMPFILE) and is linked in only when
// complete, so a process killed during the save leaves nothing behind. Where the system cannot
// do that, it is a hidden ".NAME.tmp-XXXXXX" beside the target, locked while in use; such files
// that a killed save left behind (unlocked, of the same user) are removed by the next save of
// the same target.
//
// write() may signal its own failure by setting failbit or badbit on the stream; then
// failureReason, if given, is used as the reason in the message.
std::optional<std::string> WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write,
                                               const std::function<std::string()>& failureReason = {});

// The prefix of the temporary files for the target file name (".NAME.tmp-").
std::string TemporaryFilePrefix(const std::string& fileName);
