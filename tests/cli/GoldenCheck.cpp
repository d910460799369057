// SPDX-License-Identifier: Apache-2.0
// Compares measured results with a golden table, each column within its own tolerance.
// Usage: corvane-golden-check GOLDEN.tsv MEASURED.tsv
//
// Both files are TAB-separated with a header line naming the columns, the first column the
// patient's id; lines starting with '#' are comments. GOLDEN has, after its header, a line
// "tolerance" with each column's largest accepted relative difference. MEASURED must hold the
// same columns and the same patients in the same order. A golden "nan" must be measured as nan.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

std::vector<Row> ReadTable(const char* path)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        Row row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t'))
            row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvane-golden-check GOLDEN.tsv MEASURED.tsv\n");
        return 2;
    }
    const std::vector<Row> golden = ReadTable(argv[1]);
    const std::vector<Row> measured = ReadTable(argv[2]);
    if (golden.size() < 2 || golden[1].empty() || golden[1][0] != "tolerance" || golden[1].size() != golden[0].size()) {
        std::fprintf(stderr, "%s: a header line and a tolerance line come first\n", argv[1]);
        return 2;
    }
    const Row& columns = golden[0];
    std::vector<double> tolerance(columns.size(), 0.0);
    for (std::size_t c = 1; c < columns.size(); ++c)
        if (!ParseNumber(golden[1][c], tolerance[c])) {
            std::fprintf(stderr, "%s: tolerance of %s is not a number\n", argv[1], columns[c].c_str());
            return 2;
        }
    if (measured.empty() || measured[0] != columns) {
        std::fprintf(stderr, "the measured columns differ from the golden table's\n");
        return 1;
    }
    const std::size_t patients = golden.size() - 2;
    int failures = 0;
    if (measured.size() - 1 != patients) {
        std::fprintf(stderr, "%zu patients measured, %zu in the golden table\n", measured.size() - 1, patients);
        ++failures;
    }
    for (std::size_t p = 0; p < patients && p + 1 < measured.size(); ++p) {
        const Row& want = golden[p + 2];
        const Row& got = measured[p + 1];
        if (got.size() != columns.size() || want.size() != columns.size() || got[0] != want[0]) {
            std::fprintf(stderr, "patient %zu: expected id %s with %zu columns\n", p + 1, want[0].c_str(),
                         columns.size());
            ++failures;
            continue;
        }
        for (std::size_t c = 1; c < columns.size(); ++c) {
            double g = 0.0;
            double m = 0.0;
            const bool numbers = ParseNumber(want[c], g) && ParseNumber(got[c], m);
            const bool same =
                numbers && (std::isnan(g) ? std::isnan(m) : std::fabs(m - g) <= tolerance[c] * std::fabs(g));
            if (!same) {
                std::fprintf(stderr, "patient %zu (%s) %s: %s, expected %s within %s relative\n", p + 1,
                             want[0].c_str(), columns[c].c_str(), got[c].c_str(), want[c].c_str(),
                             golden[1][c].c_str());
                ++failures;
            }
        }
    }
    if (failures > 0)
        return 1;
    std::printf("%zu patients match the golden table\n", patients);
    return 0;
}
