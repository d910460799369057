// corvane-genpatients COUNT OUT.txt: writes COUNT generated patients (1 to 100000) as a patient
// file, one record at a time, crash-safely.
#include "PatientGenerator.h"

#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    int count = 0;
    if (argc != 3
        || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), count).ptr != argv[1] + std::strlen(argv[1])
        || count < 1 || count > kMaxPatients) {
        std::cerr << "usage: corvane-genpatients COUNT OUT.txt   (COUNT from 1 to " << kMaxPatients << ")\n";
        return 2;
    }
    const auto error = WriteFileAtomically(argv[2], [count](std::ostream& out) {
        PatientGenerator generator;
        std::string buffer;
        AppendPatientFileHeader(buffer, static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) {
            AppendPatientRecord(buffer, generator.Next(i));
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
