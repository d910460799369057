// SPDX-License-Identifier: Apache-2.0
#include "evaluation/PatientBatchSources.h"
#include "patients/PatientFileFormat.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <istream>
#include <map>
#include <mutex>
#include <streambuf>

namespace {

constexpr std::size_t kDefaultBlockBytes = 16 * 1024;
// A block grows until it ends with a line end; past this size without one it is cut anyway and
// its records are read in order with the rest of the file.
constexpr std::size_t kMaxBlockBytes = 1 << 20;
// Records read at a time once the file is read record by record.
constexpr int kRecordsInOrder = 64;

// A piece of the file claimed by a worker: its text, or the end of the file.
struct Block {
    int index = -1;            // place among the blocks read, from 0; -1 for the end of the file
    std::string text;          // whole lines, or the file's last bytes
    bool cutAtLineEnd = false; // text ends with a line end or at the end of the file
};

} // namespace

// The shared state of a PatientFileBatchSource.
//
// Blocks are read from the stream in order (m_readMutex) and numbered. A worker reads its block
// on its own, then waits for its turn (m_orderMutex, chunks in claim order): the block is
// accepted if every block before it was (so it begins where a record begins), it ended where its
// last record ended, and the count still allows its records. Otherwise, from that block on, the
// file is read record by record by one PatientFileReader over the remaining blocks and the
// stream, chunk after chunk in claim order.
class PatientFileBlocks {
public:
    PatientFileBlocks(std::istream& in, std::size_t blockBytes)
        : m_in(in), m_blockBytes(blockBytes > 0 ? blockBytes : kDefaultBlockBytes)
    {
    }

    std::optional<std::string> ReadHeader();
    int AnnouncedCount() const { return m_count; }
    bool Claim(int sequence, PatientChunk& chunk);
    std::optional<std::string> Fill(PatientChunk& chunk);
    void Abandon();

private:
    // The remaining blocks and the rest of the stream as one stream, for the reader in order.
    class RestOfFile : public std::streambuf {
    public:
        explicit RestOfFile(PatientFileBlocks& blocks) : m_blocks(blocks) {}

    protected:
        int_type underflow() override
        {
            while (m_blocks.NextTextInOrder(m_current)) {
                if (m_current.empty())
                    continue;
                setg(m_current.data(), m_current.data(), m_current.data() + m_current.size());
                return traits_type::to_int_type(*gptr());
            }
            return traits_type::eof();
        }

    private:
        PatientFileBlocks& m_blocks;
        std::string m_current;
    };

    bool ReadBlock(std::string& text, bool& cutAtLineEnd);
    bool NextTextInOrder(std::string& text);
    void StartReadingInOrder(bool withHeader);
    std::optional<std::string> ReadInOrder(PatientChunk& chunk);
    std::optional<std::string> WithReadFailure(std::optional<std::string> error) const;
    void Decided();

    std::istream& m_in;
    const std::size_t m_blockBytes;
    PatientFileVersion m_version = PatientFileVersion::V6;
    int m_count = 0;

    // Reading blocks (m_readMutex).
    std::mutex m_readMutex;
    std::string m_carry; // bytes read after the end of the last block
    bool m_streamEnded = false;
    bool m_readFailed = false;
    std::uint64_t m_bytesRead = 0;
    bool m_tooLarge = false;                               // more than the largest patient file: read no further
    int m_nextBlock = 0;                                   // index of the next block to read from the stream
    std::shared_ptr<Block> m_headBlock;                    // the first block, after the header
    std::map<int, std::shared_ptr<const Block>> m_unread;  // claimed blocks not yet accepted
    std::map<int, std::shared_ptr<const Block>> m_claimed; // by chunk sequence, until their Fill
    bool m_inOrder = false;                                // no more blocks for the workers: the rest is read in order
    int m_nextInOrder = 0;                                 // index of the next block for the reader in order

    // Deciding in claim order (m_orderMutex).
    std::mutex m_orderMutex;
    std::condition_variable m_turn;
    int m_decided = 0; // chunks decided: sequences below this
    int m_recordsRead = 0;
    bool m_abandoned = false;
    std::atomic<bool> m_finished{false};
    std::unique_ptr<RestOfFile> m_rest;
    std::unique_ptr<std::istream> m_restStream;
    std::unique_ptr<PatientFileReader> m_reader;
};

bool PatientFileBlocks::ReadBlock(std::string& text, bool& cutAtLineEnd)
{
    text = std::move(m_carry);
    m_carry.clear();
    for (;;) {
        if (!m_streamEnded) {
            const std::size_t kept = text.size();
            text.resize(kept + m_blockBytes);
            m_in.read(text.data() + kept, static_cast<std::streamsize>(m_blockBytes));
            text.resize(kept + static_cast<std::size_t>(m_in.gcount()));
            if (m_in.bad())
                m_readFailed = true;
            if (!m_in)
                m_streamEnded = true;
            m_bytesRead += static_cast<std::uint64_t>(m_in.gcount());
            if (m_bytesRead > kMaxPatientFileBytes) {
                m_tooLarge = true;
                m_streamEnded = true;
                text.clear();
            }
        }
        if (m_streamEnded) {
            cutAtLineEnd = true;
            return !text.empty();
        }
        if (text.size() >= m_blockBytes) {
            const std::size_t lineEnd = text.rfind('\n');
            if (lineEnd != std::string::npos) {
                m_carry.assign(text, lineEnd + 1);
                text.resize(lineEnd + 1);
                cutAtLineEnd = true;
                return true;
            }
            if (text.size() >= kMaxBlockBytes) {
                cutAtLineEnd = false;
                return true;
            }
        }
    }
}

std::optional<std::string> PatientFileBlocks::ReadHeader()
{
    {
        std::lock_guard read(m_readMutex);
        auto first = std::make_shared<Block>();
        first->index = 0;
        const bool any = ReadBlock(first->text, first->cutAtLineEnd);
        m_nextBlock = 1;
        std::size_t consumed = 0;
        if (any && first->cutAtLineEnd && ReadPatientFileHeader(first->text, m_version, m_count, consumed)) {
            first->text.erase(0, consumed);
            m_headBlock = std::move(first);
            return std::nullopt;
        }
        // The header is wrong or not wholly in the first block: read everything in order, so
        // that the message is the reader's.
        if (any)
            m_unread.emplace(0, std::move(first));
        m_inOrder = true;
        m_nextInOrder = 0;
    }
    m_rest = std::make_unique<RestOfFile>(*this);
    m_restStream = std::make_unique<std::istream>(m_rest.get());
    m_reader = std::make_unique<PatientFileReader>(*m_restStream);
    if (auto error = m_reader->ReadHeader()) {
        m_finished = true;
        std::lock_guard read(m_readMutex);
        return WithReadFailure(std::move(error));
    }
    m_version = m_reader->Version();
    m_count = m_reader->AnnouncedCount();
    return std::nullopt;
}

bool PatientFileBlocks::Claim(int sequence, PatientChunk& chunk)
{
    if (m_finished)
        return false;
    chunk.sequence = sequence;
    std::lock_guard read(m_readMutex);
    if (m_inOrder)
        return true; // read in order at its turn
    std::shared_ptr<Block> block;
    if (m_headBlock) {
        block = std::move(m_headBlock);
    } else {
        block = std::make_shared<Block>();
        if (ReadBlock(block->text, block->cutAtLineEnd))
            block->index = m_nextBlock++;
        else
            block->text.clear(); // the end of the file
    }
    if (block->index >= 0)
        m_unread.emplace(block->index, block);
    m_claimed.emplace(sequence, std::move(block));
    return true;
}

bool PatientFileBlocks::NextTextInOrder(std::string& text)
{
    std::lock_guard read(m_readMutex);
    const auto claimed = m_unread.find(m_nextInOrder);
    if (claimed != m_unread.end()) {
        text = claimed->second->text;
        m_unread.erase(claimed);
        ++m_nextInOrder;
        return true;
    }
    bool cut = false;
    if (!ReadBlock(text, cut))
        return false;
    ++m_nextBlock;
    ++m_nextInOrder;
    return true;
}

// Under m_orderMutex; m_readMutex must not be held.
void PatientFileBlocks::StartReadingInOrder(bool fromEnd)
{
    std::lock_guard read(m_readMutex);
    m_inOrder = true;
    // Every block before the first unaccepted one was accepted and removed.
    m_nextInOrder = m_unread.empty() || fromEnd ? m_nextBlock : m_unread.begin()->first;
    m_rest = std::make_unique<RestOfFile>(*this);
    m_restStream = std::make_unique<std::istream>(m_rest.get());
    m_reader = std::make_unique<PatientFileReader>(*m_restStream, m_version, m_count, m_recordsRead);
}

std::optional<std::string> PatientFileBlocks::WithReadFailure(std::optional<std::string> error) const
{
    if (m_readFailed)
        return std::string(kPatientFileReadErrorMessage);
    if (m_tooLarge)
        return PatientFileTooLargeMessage();
    return error;
}

// Under m_orderMutex, once the reader in order exists.
std::optional<std::string> PatientFileBlocks::ReadInOrder(PatientChunk& chunk)
{
    if (chunk.storage.size() < static_cast<std::size_t>(kRecordsInOrder))
        chunk.storage.resize(static_cast<std::size_t>(kRecordsInOrder));
    chunk.records = chunk.storage.data();
    chunk.count = 0;
    std::optional<std::string> error;
    while (chunk.count < kRecordsInOrder && m_reader->RecordsRead() < m_reader->AnnouncedCount()) {
        error = m_reader->ReadNext(chunk.storage[static_cast<std::size_t>(chunk.count)]);
        if (error)
            break;
        ++chunk.count;
    }
    m_recordsRead += chunk.count;
    if (!error && m_reader->RecordsRead() == m_reader->AnnouncedCount()) {
        error = m_reader->Finish();
        chunk.last = true;
    }
    if (error || m_readFailed || m_tooLarge) {
        std::lock_guard read(m_readMutex);
        error = WithReadFailure(std::move(error));
    }
    if (error || chunk.last) {
        chunk.last = true;
        m_finished = true;
    }
    return error;
}

void PatientFileBlocks::Decided()
{
    ++m_decided;
    m_turn.notify_all();
}

std::optional<std::string> PatientFileBlocks::Fill(PatientChunk& chunk)
{
    std::shared_ptr<const Block> block;
    {
        std::lock_guard read(m_readMutex);
        if (const auto claimed = m_claimed.find(chunk.sequence); claimed != m_claimed.end()) {
            block = std::move(claimed->second);
            m_claimed.erase(claimed);
        }
    }
    PatientBlockRead parsed;
    if (block && block->index >= 0 && block->cutAtLineEnd)
        parsed = ReadPatientBlock(block->text, m_version, m_count, chunk.storage);

    std::unique_lock order(m_orderMutex);
    m_turn.wait(order, [&] { return m_decided == chunk.sequence || m_abandoned; });
    chunk.firstPosition = m_recordsRead + 1;
    chunk.count = 0;
    chunk.records = chunk.storage.data();
    if (m_abandoned || m_finished) {
        chunk.last = true;
        Decided();
        return std::nullopt;
    }
    struct DecideOnExit {
        PatientFileBlocks& blocks;
        ~DecideOnExit() { blocks.Decided(); }
    } decide{*this};

    if (!m_reader) {
        if (block && block->index >= 0) {
            if (block->cutAtLineEnd && parsed.complete && parsed.count <= m_count - m_recordsRead) {
                chunk.count = parsed.count;
                m_recordsRead += parsed.count;
                std::lock_guard read(m_readMutex);
                m_unread.erase(block->index);
                return std::nullopt;
            }
            StartReadingInOrder(false);
        } else if (block) {
            // The end of the file.
            bool failed = false;
            {
                std::lock_guard read(m_readMutex);
                failed = m_readFailed || m_tooLarge;
            }
            if (m_recordsRead == m_count && !failed) {
                chunk.last = true;
                m_finished = true;
                return std::nullopt;
            }
            StartReadingInOrder(true);
        }
    }
    return ReadInOrder(chunk);
}

void PatientFileBlocks::Abandon()
{
    std::lock_guard order(m_orderMutex);
    m_abandoned = true;
    m_turn.notify_all();
}

PatientFileBatchSource::PatientFileBatchSource(std::istream& in, std::size_t blockBytes)
    : m_blocks(std::make_unique<PatientFileBlocks>(in, blockBytes))
{
}

PatientFileBatchSource::~PatientFileBatchSource() = default;

std::optional<std::string> PatientFileBatchSource::ReadHeader()
{
    return m_blocks->ReadHeader();
}

int PatientFileBatchSource::AnnouncedCount() const
{
    return m_blocks->AnnouncedCount();
}

bool PatientFileBatchSource::Claim(int sequence, PatientChunk& chunk)
{
    return m_blocks->Claim(sequence, chunk);
}

std::optional<std::string> PatientFileBatchSource::Fill(PatientChunk& chunk)
{
    return m_blocks->Fill(chunk);
}

void PatientFileBatchSource::Abandon()
{
    m_blocks->Abandon();
}
