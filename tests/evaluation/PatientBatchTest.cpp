// SPDX-License-Identifier: Apache-2.0
#include "evaluation/PatientBatch.h"

#include "FamilyTestData.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/PatientBatchSources.h"
#include "evaluation/PatientRiskRow.h"
#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Thirty varied patients, some perimenopausal, both ancestries, one with an empty id.
std::vector<PatientRecord> Patients()
{
    // Three passes over VariedFamilies, cut to 30; the tests below expect exactly 30 records, so
    // the families must give at least ten.
    std::vector<PatientRecord> records;
    for (int round = 0; round < 3; ++round)
        for (const Family& family : VariedFamilies()) {
            PatientRecord r = family.build();
            // n is the record's 1-based position, so ids run P1, P2, … in list order. For n = 15,
            // say, the record gets id P15, ashkenazi 1 (15 % 3 == 0) and is made perimenopausal
            // (15 % 5 == 0).
            const int n = static_cast<int>(records.size()) + 1;
            r.id = "P" + std::to_string(n);
            r.ashkenazi = n % 3 == 0 ? 1 : 0;
            // Each pass adds 7 more years (0, 7, then 14), so a family repeated in a later pass is
            // a different woman.
            r.age += round * 7;
            if (n % 5 == 0)
                r.SetMenopause(kPerimenopausal, kUnknownInt);
            records.push_back(r);
        }
    // std::min keeps every record when the passes give fewer than 30; the resize only ever trims.
    records.resize(std::min<std::size_t>(records.size(), 30));
    // Index 9 is P10; clearing its id puts the empty-id case into every run.
    records[9].id.clear();
    return records;
}

// What PatientFileReader reads from text, record after record: each record as the writer puts
// it, then the first message, if any.
struct ReadOutcome {
    // Each record read, written back with AppendPatientRecord, so that records from different
    // readers compare as text.
    std::vector<std::string> records;
    // The first message, if any; the records read before it stay in records.
    std::optional<std::string> error;
};

// One record in the writer's own text, used as the comparable form of whatever a reader produced.
std::string Written(const PatientRecord& record)
{
    std::string text;
    AppendPatientRecord(text, record);
    return text;
}

// The reference reading: PatientFileReader one record at a time, stopping at the first message.
// The batch source must match it record for record and message for message.
ReadOutcome ReadInOrder(const std::string& text)
{
    ReadOutcome outcome;
    std::istringstream in(text);
    PatientFileReader reader(in);
    // The assignment inside the condition both stores and tests the header message; a refused
    // header leaves no records.
    if ((outcome.error = reader.ReadHeader()))
        return outcome;
    PatientRecord record;
    // Reads exactly the announced count, then Finish gives its verdict on what follows. A message
    // from ReadNext ends the loop and keeps the records before it.
    for (int i = 0; i < reader.AnnouncedCount(); ++i) {
        if ((outcome.error = reader.ReadNext(record)))
            return outcome;
        outcome.records.push_back(Written(record));
    }
    outcome.error = reader.Finish();
    return outcome;
}

// The same text through PatientFileBatchSource and RunPatientBatch, with blockBytes per block and
// the given job count. Each worker writes its record back as text, and the consumer collects the
// chunks in the order they are delivered.
ReadOutcome ReadInBlocks(const std::string& text, std::size_t blockBytes, int jobs)
{
    ReadOutcome outcome;
    std::istringstream in(text);
    PatientFileBatchSource source(in, blockBytes);
    if ((outcome.error = source.ReadHeader()))
        return outcome;
    PatientBatchOptions options;
    options.jobs = jobs;
    // Positions are 1-based, and each chunk must start where the previous one ended (chunks of 4
    // at 1, then at 5), so a gap or a repeat fails here.
    int expectedPosition = 1;
    const PatientBatchOutcome run = RunPatientBatch<std::string>(
        source, WorkerModel(Model()), options,
        [](PatientRecord& record, int, WorkerModel&, std::string& written) { written = Written(record); },
        [&](int firstPosition, std::span<std::string> written) -> std::optional<std::string> {
            EXPECT_EQ(firstPosition, expectedPosition);
            expectedPosition += static_cast<int>(written.size());
            outcome.records.insert(outcome.records.end(), written.begin(), written.end());
            return std::nullopt;
        });
    // The run's own delivered count must equal what reached the consumer, also when the run ends
    // on a message.
    EXPECT_EQ(run.delivered, static_cast<int>(outcome.records.size()));
    // The run's message is compared with the reader's, so the source must report problems in the
    // reader's words.
    outcome.error = run.error;
    return outcome;
}

// Replaces every occurrence and resumes after the inserted text, so a replacement that contains
// from is not found again. With from a line end and to the blank-line sequence below, the search
// skips past the three inserted line ends instead of looping on them.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text of the patients with record lines changed by edit(line index, line).
std::string WithLines(const std::string& header, const std::vector<PatientRecord>& records,
                      const std::function<std::string(int, const std::string&)>& edit)
{
    // Starts from the caller's header, so a header that disagrees with the records can be paired
    // with them; each edited line is followed by a line end.
    std::string text = header;
    for (std::size_t i = 0; i < records.size(); ++i)
        text += edit(static_cast<int>(i), Written(records[i])) + "\n";
    return text;
}

// The line with its fields from the n-th (0-based) on replaced by `with`.
std::string FieldsFrom(const std::string& line, int n, const std::string& with)
{
    // start moves past n tabs, so the kept prefix is the first n fields with their separators. For
    // "a TAB b TAB c" and n = 2, start is 4 and the result is "a TAB b TAB" followed by with.
    std::size_t start = 0;
    for (int i = 0; i < n; ++i)
        start = line.find('\t', start) + 1;
    return line.substr(0, start) + with;
}

// The line with its n-th field replaced by `with`.
std::string Field(const std::string& line, int n, const std::string& with)
{
    // rest is the first n fields with the tab after them, and end is the tab that closes field n.
    // For "a TAB b TAB c", n = 1 and with "x": rest is "a TAB" (size 2), end is 3, and the result
    // is "a TAB x TAB c". For the last field end is npos and nothing follows.
    const std::string rest = FieldsFrom(line, n, "");
    const std::size_t end = line.find('\t', rest.size());
    return rest + with + (end == std::string::npos ? "" : line.substr(end));
}

} // namespace

// Each text is first read by ReadInOrder, whose records and message are the expected ones. The
// block source must then give the same for every block size and job count.
TEST(PatientFileBatchSource, ReadsWhatTheReaderReadsAndSaysWhatItSays)
{
    const std::vector<PatientRecord> records = Patients();
    const std::string plain = FormatPatientFile(records);
    // Headers are built by hand to match the formatted file. plain.substr(6) below drops the two
    // header lines written for 30 records, and substr(3) drops only the first.
    const std::string header = "v6\n" + std::to_string(records.size()) + "\n";

    const struct {
        const char* name;
        std::string text;
        // Whether the reference reader gives a message for this text; this is checked before the
        // block source is tried.
        bool refused = false;
    } rows[] = {
        {"as written", plain},
        {"every field on its own line", Replaced(plain, "\t", "\n")},
        {"some records over several lines", WithLines(header, records,
                                                      [](int i, const std::string& line) {
                                                          // Records at indices 1, 5, 9, … are split. Those at
                                                          // 1, 9, 17 and 25 put each field on its own line,
                                                          // and those at 5, 13, 21 and 29 keep the tab and add
                                                          // a line end after it.
                                                          return i % 4 == 1
                                                                     ? Replaced(line, "\t", i % 8 == 1 ? "\n" : "\t\n")
                                                                     : line;
                                                      })},
        {"two records a line", Replaced(plain, "\nP", "\tP")},
        {"CRLF line ends", Replaced(plain, "\n", "\r\n")},
        {"blank lines between", Replaced(plain, "\n", "\n\n \n")},
        {"no line end at the end", plain.substr(0, plain.size() - 1)},
        {"no header", plain.substr(3)},
        {"v6Beta", WithLines("v6Beta\n30\n", records,
                             [](int, const std::string& line) {
                                 // Inserts the two extra tokens 1.5 and -2 before field 20 of
                                 // every record under the v6Beta header, with the rest of the line
                                 // following unchanged. The reader accepts this.
                                 return FieldsFrom(line, 20,
                                                   "1.5\t-2\t" + line.substr(FieldsFrom(line, 20, "").size()));
                             })},
        {"header far from the records", "v6\n" + std::string(3000, ' ') + "\n30\n" + plain.substr(6)},
        {"more announced than held", "v6\n31\n" + plain.substr(6), true},
        {"fewer announced than held", "v6\n29\n" + plain.substr(6), true},
        {"a token that is not a number",
         WithLines(header, records,
                   [](int i, const std::string& line) { return i == 17 ? Field(line, 30, "x7") : line; }),
         true},
        {"a count out of range",
         WithLines(header, records,
                   [](int i, const std::string& line) { return i == 12 ? Field(line, 29, "8") : line; }),
         true},
        {"a short record",
         WithLines(header, records,
                   [](int i, const std::string& line) { return i == 22 ? FieldsFrom(line, 40, "") : line; }),
         true},
        {"the last record ends early", plain.substr(0, plain.size() - 20), true},
        {"data after the last record", plain + "extra\n", true},
        {"a bad count", "v6\nabc\n" + plain.substr(6), true},
        {"only a header line", "v6\n", true},
        {"empty", "", true},
    };
    // The reference result comes first. The ASSERT stops on a row whose refusal does not match,
    // since its block runs would then compare against the wrong expectation.
    for (const auto& row : rows) {
        const ReadOutcome expected = ReadInOrder(row.text);
        ASSERT_EQ(expected.error.has_value(), row.refused) << row.name;
        // Block sizes go down to 0 and 1 byte, and the 3000 spaces in one header are longer than
        // any block here, so headers and records must be read across block boundaries.
        for (const std::size_t blockBytes : {0, 1, 64, 500, 2000})
            for (const int jobs : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message()
                             << row.name << ", blocks of " << blockBytes << " bytes, " << jobs << " jobs");
                const ReadOutcome got = ReadInBlocks(row.text, blockBytes, jobs);
                EXPECT_EQ(got.error, expected.error);
                // ASSERT so that the loop below never indexes past either list.
                ASSERT_EQ(got.records.size(), expected.records.size());
                for (std::size_t i = 0; i < got.records.size(); ++i)
                    EXPECT_EQ(got.records[i], expected.records[i]) << "record " << i + 1;
            }
    }
}

// Every job count must deliver positions 1 to 30 in order, one chunk at a time, with progress
// reported by count.
TEST(PatientBatch, DeliversInListOrderWithProgressWhateverTheJobs)
{
    std::vector<PatientRecord> records = Patients();
    for (const int jobs : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        // The second argument is the chunk size, 4, which the progress expectation below counts
        // on.
        PatientListBatchSource source(records, 4);
        PatientBatchOptions options;
        options.jobs = jobs;
        options.progressEvery = 7;
        // An hour-long period keeps time from triggering progress calls, so the expected list
        // depends on counts alone.
        options.progressPeriod = std::chrono::hours(1);
        std::vector<int> progress;
        options.progress = [&progress](int delivered) { progress.push_back(delivered); };
        std::vector<int> positions;
        const PatientBatchOutcome outcome = RunPatientBatch<int>(
            source, WorkerModel(Model()), options,
            [](PatientRecord&, int position, WorkerModel&, int& result) { result = position; },
            [&](int firstPosition, std::span<int> results) -> std::optional<std::string> {
                for (std::size_t i = 0; i < results.size(); ++i)
                    EXPECT_EQ(results[i], firstPosition + static_cast<int>(i));
                positions.insert(positions.end(), results.begin(), results.end());
                return std::nullopt;
            });
        EXPECT_FALSE(outcome.error);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.delivered, 30);
        ASSERT_EQ(positions.size(), 30u);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(positions[static_cast<std::size_t>(i)], i + 1);
        // Chunks of 4: a call once 7 more were delivered (at 8, 16, 24) and one at the end.
        EXPECT_EQ(progress, (std::vector<int>{8, 16, 24, 30}));
    }
}

// One fault per row at position failAt, each with one and three jobs. The run must report the
// fault, stop, and deliver nothing after the chunk concerned.
TEST(PatientBatch, StopsOnCancelConsumerFailureAndExceptions)
{
    std::vector<PatientRecord> records = Patients();
    enum class Fault { Cancel, ConsumerFails, EvaluatorThrows };
    const struct {
        const char* name;
        int failAt; // position at which something goes wrong
        Fault what;
        std::optional<std::string> error;
    } rows[] = {
        {"cancel", 9, Fault::Cancel, std::nullopt},
        {"the consumer fails", 13, Fault::ConsumerFails, "disk full"},
        {"the evaluator throws", 21, Fault::EvaluatorThrows, "Could not evaluate the patients: boom"},
    };
    for (const auto& row : rows)
        for (const int jobs : {1, 3}) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << jobs << " jobs");
            PatientListBatchSource source(records, 4);
            std::stop_source stop;
            PatientBatchOptions options;
            options.jobs = jobs;
            options.stop = stop.get_token();
            int delivered = 0;
            const PatientBatchOutcome outcome = RunPatientBatch<int>(
                source, WorkerModel(Model()), options,
                [&](PatientRecord&, int position, WorkerModel&, int& result) {
                    if (row.what == Fault::EvaluatorThrows && position == row.failAt)
                        throw std::runtime_error("boom");
                    result = position;
                },
                [&](int firstPosition, std::span<int> results) -> std::optional<std::string> {
                    // Each delivery must start right after the last one counted, so a chunk
                    // delivered twice or skipped fails here.
                    EXPECT_EQ(firstPosition, delivered + 1);
                    const int last = firstPosition + static_cast<int>(results.size()) - 1;
                    // The message is returned before delivered is updated, so the refused chunk is
                    // not counted; the run must report the same count.
                    if (row.what == Fault::ConsumerFails && last >= row.failAt)
                        return "disk full";
                    delivered = last;
                    // Cancel is requested only after this chunk is counted, so the chunk that
                    // reaches failAt is delivered and the stop takes effect after it.
                    if (row.what == Fault::Cancel && last >= row.failAt)
                        stop.request_stop();
                    return std::nullopt;
                });
            // An exception from the evaluator becomes the run's error: its what() text after the
            // prefix shown in the row.
            EXPECT_EQ(outcome.error, row.error);
            EXPECT_EQ(outcome.cancelled, row.what == Fault::Cancel);
            EXPECT_EQ(outcome.delivered, delivered);
            // Chunks of 4: everything before the chunk that went wrong, nothing after it.
            const int chunkStart = (row.failAt - 1) / 4 * 4;
            EXPECT_EQ(delivered, row.what == Fault::Cancel ? chunkStart + 4 : chunkStart);
        }
}

// A slot holds one chunk's result from its evaluation to its delivery: a worker that reused it
// earlier would overwrite a result still waiting for the chunks before it.
TEST(PatientBatch, ChunkWorkSlotsAreNotReusedBeforeDelivery)
{
    // 200 copies of one patient; only positions matter to this work.
    std::vector<PatientRecord> records(200, Patients().front());
    for (const int jobs : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        // Work replaces evaluation and delivery so it can watch the slots. held[slot] is claimed
        // in Evaluate and released in Deliver, and sound turns false on any breach.
        struct Work : PatientChunkWork {
            int jobs = 1;
            std::vector<std::atomic<int>> held; // per slot: the first position it holds, 0 when free
            int nextPosition = 1;
            std::atomic<bool> sound{true};
            // One slot per place in the window PatientBatchWindow gives for this job count. Each
            // starts at 0, meaning free, which works because positions start at 1.
            explicit Work(int jobs) : jobs(jobs), held(static_cast<std::size_t>(PatientBatchWindow(jobs))) {}
            void Evaluate(int worker, int slot, PatientChunk& chunk) override
            {
                int free = 0;
                // A breach is a worker or slot index out of range, or a slot that still holds an
                // undelivered chunk. The exchange succeeds only when it finds 0, and it then
                // records this chunk's first position.
                if (worker < 0 || worker >= jobs || slot < 0 || slot >= PatientBatchWindow(jobs)
                    || !held[static_cast<std::size_t>(slot)].compare_exchange_strong(free, chunk.firstPosition))
                    sound = false;
                if (chunk.firstPosition % 3 == 0) // uneven work, so that chunks finish out of order
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            std::optional<std::string> Deliver(int slot, int firstPosition, int count) override
            {
                // exchange(0) frees the slot and returns what it held, which must be this chunk's
                // position. Deliveries must also come in order, with nextPosition advancing by
                // count.
                if (held[static_cast<std::size_t>(slot)].exchange(0) != firstPosition || firstPosition != nextPosition)
                    sound = false;
                nextPosition += count;
                return std::nullopt;
            }
        } work(jobs);
        // Chunks of one record make 200 chunks, far more than the window holds, so every slot is
        // reused many times.
        PatientListBatchSource source(records, 1);
        PatientBatchOptions options;
        options.jobs = jobs;
        const PatientBatchOutcome outcome = RunPatientChunkWork(source, options, work);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(outcome.delivered, 200);
        // sound stays true only if no slot was claimed again before delivery and every delivery
        // found its own chunk, in order.
        EXPECT_TRUE(work.sound);
    }
}

TEST(PatientBatch, ListSourceEvaluatesTheListInPlace)
{
    std::vector<PatientRecord> records = Patients();
    // Index 3 (n = 4) is not perimenopausal in Patients(), so it is made so here to give the model
    // a record to change.
    records[3].SetMenopause(kPerimenopausal, kUnknownInt);
    PatientListBatchSource source(records, 2);
    PatientBatchOptions options;
    options.jobs = 2;
    const PatientBatchOutcome outcome = RunPatientBatch<PatientRiskRow>(
        source, WorkerModel(Model()), options,
        [](PatientRecord& record, int, WorkerModel& model, PatientRiskRow& row) {
            row = EvaluateRiskRow(record, model.incidence, model.params, model.pen);
        },
        [](int, std::span<PatientRiskRow>) -> std::optional<std::string> { return std::nullopt; });
    EXPECT_EQ(outcome.delivered, 30);
    // The model has set her age at menopause to her current age, and the change shows in the
    // caller's vector: the list source handed the workers the list's own records.
    EXPECT_EQ(records[3].menopause.ageAtMenopause, records[3].age);
}

// The row's figures are EvaluatePatient's to the last bit, for every family and both ancestries.
TEST(PatientRiskRow, SameBitsAsEvaluatePatient)
{
    std::vector<PatientRecord> records = Patients();
    // records[0] with a BRCA1 result while both parents tested negative, so the tests contradict
    // each other.
    PatientRecord inconsistent = records[0];
    inconsistent.geneticTest = kTestBrca1;
    inconsistent.mother.geneticTest = kTestNegative;
    inconsistent.fatherGeneticTest = kTestNegative;
    records.push_back(inconsistent);
    // memcmp compares bit patterns, so two NaNs match and 0.0 differs from -0.0; operator== does
    // neither.
    const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const PatientRecord& original : records) {
        SCOPED_TRACE(original.id);
        // Separate copies, since both calls may change the record; the last check requires that
        // they change it alike.
        PatientRecord forRow = original;
        PatientRecord forResults = original;
        GeneticParameters params = Model().params;
        const PatientRiskRow row = EvaluateRiskRow(forRow, Model().incidence, params, Model().pen);
        RiskResults results;
        const PosteriorStatus status = EvaluatePatient(forResults, Model().incidence, params, Model().pen, results);
        EXPECT_EQ(row.status, status);
        EXPECT_EQ(row.horizon, results.horizon);
        EXPECT_TRUE(sameBits(row.risk10, results.risk10Value));
        EXPECT_TRUE(sameBits(row.risk10Population, results.risk10PopulationValue));
        EXPECT_TRUE(sameBits(row.lifetimeRisk, results.lifetimeRiskValue));
        EXPECT_TRUE(sameBits(row.lifetimeRiskPopulation, results.lifetimeRiskPopulationValue));
        EXPECT_TRUE(sameBits(row.brca1, results.brca1Value));
        EXPECT_TRUE(sameBits(row.brca2, results.brca2Value));
        EXPECT_EQ(forRow, forResults);
    }
}

// Workers wait for their turn to take a block's records; a run that stops early must release
// them all, from whichever worker stops it.
TEST(PatientFileBatchSource, StopsCleanlyWhereverTheRunEnds)
{
    // 300 records, ten copies of the 30, so the file spans many 600-byte blocks.
    std::vector<PatientRecord> records;
    for (int round = 0; round < 10; ++round)
        for (const PatientRecord& r : Patients())
            records.push_back(r);
    const std::string text = FormatPatientFile(records);
    enum class Fault { Cancel, ConsumerFails, EvaluatorThrows };
    for (const Fault fault : {Fault::Cancel, Fault::ConsumerFails, Fault::EvaluatorThrows})
        for (const int jobs : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(fault) << ", " << jobs << " jobs");
            std::istringstream in(text);
            PatientFileBatchSource source(in, 600);
            // ReadHeader returns a message on failure; none is expected here.
            ASSERT_FALSE(source.ReadHeader());
            std::stop_source stop;
            PatientBatchOptions options;
            options.jobs = jobs;
            options.stop = stop.get_token();
            // Chunk bounds here follow the blocks, so the checks below compare with failAt only by
            // inequality.
            const int failAt = 77;
            int delivered = 0;
            const PatientBatchOutcome outcome = RunPatientBatch<int>(
                source, WorkerModel(Model()), options,
                [&](PatientRecord&, int position, WorkerModel&, int& result) {
                    if (fault == Fault::EvaluatorThrows && position == failAt)
                        throw std::runtime_error("boom");
                    result = position;
                },
                [&](int firstPosition, std::span<int> results) -> std::optional<std::string> {
                    const int last = firstPosition + static_cast<int>(results.size()) - 1;
                    if (fault == Fault::ConsumerFails && last >= failAt)
                        return "disk full";
                    delivered = last;
                    if (fault == Fault::Cancel && last >= failAt)
                        stop.request_stop();
                    return std::nullopt;
                });
            EXPECT_EQ(outcome.delivered, delivered);
            EXPECT_EQ(outcome.cancelled, fault == Fault::Cancel);
            // A cancel gives no error; the other two faults must each give one.
            EXPECT_EQ(outcome.error.has_value(), fault != Fault::Cancel);
            if (fault == Fault::Cancel)
                EXPECT_GE(delivered, failAt);
            else
                EXPECT_LT(delivered, failAt);
            // Fewer than 300 delivered shows the run ended early; reaching this check at all means
            // the run returned.
            EXPECT_LT(delivered, 300);
        }
}
