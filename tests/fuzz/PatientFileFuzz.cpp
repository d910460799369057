// SPDX-License-Identifier: Apache-2.0
// The patient file readers: the whole-buffer reader and the record-at-a-time reader must agree
// on every input (the same records, or the same message), the block reader of the batch must
// accept exactly the files they accept with the same records, the window's way (one reused
// record, kept compact) must give the same records, and what they read must survive a write and
// a second read.

#include "FuzzCheck.h"
#include "patients/CompactPatientRecord.h"
#include "patients/PatientFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The record with its numbers cleared: the writer keeps six significant digits of a number, and
// everything else exactly.
PatientRecord WithoutNumbers(PatientRecord r)
{
    r.heightM = r.weightKg = r.hrtYearsUsed = r.hrtYearsIntended = r.hrtYearsSinceUse = 0.0;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how many bytes the stream reader takes at a time, so that tokens
    // meet chunk boundaries everywhere.
    const std::size_t chunk = 1 + data[0] % 64;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const PatientFileReadResult whole = ReadPatientFile(text);

    std::istringstream in(text);
    PatientFileReader reader(in, chunk);
    std::optional<std::string> error = reader.ReadHeader();
    std::vector<PatientRecord> records;
    for (int i = 0; !error && i < reader.AnnouncedCount(); ++i) {
        PatientRecord record;
        error = reader.ReadNext(record);
        if (!error)
            records.push_back(std::move(record));
    }
    if (!error)
        error = reader.Finish();

    if (whole.error != error.value_or(""))
        std::fprintf(stderr, "whole file: %s\nby record:  %s\n", whole.error.c_str(), error.value_or("").c_str());
    FUZZ_CHECK(whole.Ok() == !error.has_value());

    // The batch's block reader: the whole text after the header as one block.
    PatientFileVersion version = PatientFileVersion::V6;
    int count = 0;
    std::size_t consumed = 0;
    std::vector<PatientRecord> blockRecords;
    bool blockAccepts = false;
    if (ReadPatientFileHeader(text, version, count, consumed)) {
        const PatientBlockRead block =
            ReadPatientBlock(std::string_view(text).substr(consumed), version, count, blockRecords);
        blockAccepts = block.complete && block.count == count;
        blockRecords.resize(static_cast<std::size_t>(block.count));
    }
    FUZZ_CHECK(blockAccepts == whole.Ok());
    if (blockAccepts)
        FUZZ_CHECK(blockRecords == whole.records);
    if (error) {
        FUZZ_CHECK(whole.error == *error);
        FUZZ_CHECK(whole.records.empty());
        return 0;
    }
    FUZZ_CHECK(whole.version == reader.Version());
    FUZZ_CHECK(whole.records == records);
    FUZZ_CHECK(static_cast<int>(records.size()) == reader.AnnouncedCount());

    // The window's list: read into one reused record, kept compact, expanded when shown.
    std::istringstream again_in(text);
    PatientFileReader reusing(again_in, chunk);
    FUZZ_CHECK(!reusing.ReadHeader());
    PatientRecord reused;
    for (const PatientRecord& record : whole.records) {
        FUZZ_CHECK(!reusing.ReadNextReusing(reused));
        const CompactPatientRecord compact = CompactPatientRecord::FromFileRecord(reused);
        FUZZ_CHECK(compact == CompactPatientRecord(record));
        FUZZ_CHECK(compact.Expand() == record);
    }
    FUZZ_CHECK(!reusing.Finish());

    const std::string written = FormatPatientFile(whole.records);
    const PatientFileReadResult again = ReadPatientFile(written);
    FUZZ_CHECK(again.Ok());
    FUZZ_CHECK(again.version == PatientFileVersion::V6);
    FUZZ_CHECK(again.records.size() == whole.records.size());
    for (std::size_t i = 0; i < again.records.size(); ++i)
        FUZZ_CHECK(WithoutNumbers(again.records[i]) == WithoutNumbers(whole.records[i]));
    FUZZ_CHECK(FormatPatientFile(again.records) == written);
    return 0;
}
