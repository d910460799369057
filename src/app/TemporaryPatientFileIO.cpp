// Stand-in reader and writer for manual runs of the shell: the header, the count and each
// patient's id only. It is replaced by the patient file reader and writer of the core.
#include "patients/PatientFileIO.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

std::optional<std::string> OpenPatientFile(PatientFile& file, const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return "Cannot open " + path + ".";
    std::string header;
    in >> header;
    long count = 0;
    if (header == "v6" || header == "v6Beta")
        in >> count;
    else
        count = std::strtol(header.c_str(), nullptr, 10);
    if (!in || count < 1 || count > kMaxPatients)
        return "No. of patients specified incorrectly";
    std::vector<PatientRecord> records(static_cast<std::size_t>(count));
    std::string line;
    std::getline(in, line);
    for (PatientRecord& r : records) {
        if (!std::getline(in, line))
            break;
        r.id = line.substr(0, line.find('\t'));
    }
    file.Replace(std::move(records));
    return std::nullopt;
}

std::optional<std::string> SavePatientFile(const PatientFile& file, const std::string& path)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out)
            return "Cannot write " + path + ".";
        out << "v6\n" << file.Count() << '\n';
        for (const PatientRecord& r : file.Records())
            out << r.id << '\n';
        out.flush();
        if (!out)
            return "Cannot write " + path + ".";
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return "Cannot write " + path + ".";
    }
    return std::nullopt;
}
