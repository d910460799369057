#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// Replaces the file at path crash-safely: write() fills a temporary file in the same folder,
// which is flushed to disk (fsync) and renamed over path only when everything was written. On
// any failure the temporary file is removed, the file at path is left as it was, and the result
// is a message naming path and the reason ("Could not save '<path>': <reason>"); nullopt on
// success.
//
// The new file keeps the permissions of the file it replaces; a new file gets the usual
// permissions for the process (0666 less the umask). When path is a symbolic link the file it
// points to is replaced and the link is kept.
//
// write() may signal its own failure by setting failbit or badbit on the stream; then
// failureReason, if given, is used as the reason in the message.
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(std::ostream&)>& write,
                                               const std::function<std::string()>& failureReason = {});
