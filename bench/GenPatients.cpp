// SPDX-License-Identifier: Apache-2.0
// corvane-genpatients [--shapes] COUNT OUT.txt: writes COUNT generated patients (1 to 100000) as
// a patient file, one record at a time, crash-safely. The patients are realistic families
// (PatientGenerator), or with --shapes records of every shape the file can hold
// (RecordShapeGenerator), for testing what loads and stores records.
#include "PatientGenerator.h"
#include "RecordShapes.h"
#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const bool shapes = argc > 1 && std::string_view(argv[1]) == "--shapes";
    const int first = shapes ? 2 : 1;
    int count = 0;
    const char* countText = argc > first ? argv[first] : "";
    const char* countEnd = countText + std::strlen(countText);
    if (argc != first + 2 || std::from_chars(countText, countEnd, count).ptr != countEnd || count < 1
        || count > kMaxPatients) {
        std::cerr << "usage: corvane-genpatients [--shapes] COUNT OUT.txt   (COUNT from 1 to " << kMaxPatients
                  << ")\n"
                     "  --shapes  records of every shape the patient file can hold, instead of realistic families\n";
        return 2;
    }
    const auto error = WriteFileAtomically(argv[first + 1], [count, shapes](std::ostream& out) {
        PatientGenerator families;
        RecordShapeGenerator shapeGenerator;
        std::string buffer;
        AppendPatientFileHeader(buffer, static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) {
            AppendPatientRecord(buffer, shapes ? shapeGenerator.Next(i) : families.Next(i));
            buffer += '\n';
            if (buffer.size() >= (1u << 16) || i == count) {
                out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                buffer.clear();
            }
        }
    });
    if (error) {
        std::cerr << *error << "\n";
        return 1;
    }
    return 0;
}
