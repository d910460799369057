// SPDX-License-Identifier: Apache-2.0
#pragma once

// How a patient file's text is laid out apart from its tokens: the line ends and a UTF-8
// byte-order mark at the start. The reader notes them; a file written with them again keeps the
// look it was read with, so that a file made on Windows ("\r\n", often with the mark) comes back
// as it was.
enum class LineEnding {
    Lf,   // "\n"
    CrLf, // "\r\n"
};

struct PatientFileLayout {
    LineEnding lineEnding = LineEnding::Lf;
    bool byteOrderMark = false;

    bool operator==(const PatientFileLayout&) const = default;
};

// "\n" or "\r\n".
inline const char* LineEndText(LineEnding ending)
{
    return ending == LineEnding::CrLf ? "\r\n" : "\n";
}
