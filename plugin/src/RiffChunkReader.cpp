/*
 * Builds a list of the chunks in a RIFF or RF64 file, with 64-bit sizes and positions. ScanChunks
 * opens the file and passes the stream to ScanStream, which checks the 12-byte header, takes large
 * sizes from a leading ds64 chunk through ReadDs64 and then lets WalkChunks step from header to
 * header. Failures end up in status_ rather than as stream exceptions, so callers have to look
 * there before using the list.
 */
#include "plugin/RiffChunkReader.h"

#include "BufferField.h"
#include "plugin/FourCC.h"
#include "zorcore/IPlatformByteStream.h"
#include "zorcore/StreamException.h"
#include "zorcore/StreamFlags.h"

#include <algorithm>

namespace pylo {
namespace {

constexpr uint64_t kRiffHeaderLength = 12;
constexpr uint64_t kChunkHeaderLength = 8;
constexpr uint32_t kDs64MinSize = 28;
constexpr uint32_t kDs64MaxSize = 65536;
constexpr uint64_t kDs64TableEntryLength = 12;

// Reads count bytes at the stream's position into a zeroed buffer, so that a
// read that ends early leaves zeros.
ByteBuffer ReadZeroFilled(zorcore::IByteStream& in, uint32_t count) {
    ByteBuffer bytes(count, 0);
    in.ReadBlock(bytes.data(), count);
    return bytes;
}

ByteBuffer ReadAt(zorcore::IByteStream& in, uint64_t position, uint32_t count) {
    in.CurPos(position);
    return ReadZeroFilled(in, count);
}

} // namespace

uint32_t WaveStreamFlags(bool openFlag) {
    return openFlag ? zorcore::kStreamFlagsSequential : zorcore::kStreamFlagsDefault;
}

RiffChunkReader::RiffChunkReader(const zorcore::File& file, bool openFlag)
    : file_(file), openFlag_(openFlag) {
    ScanChunks(file_);
}

// Also sets status_ to kScanned, the success value, so a failure path must set its own status
// after this call.
void RiffChunkReader::Clear() {
    header_ = RiffHeader{};
    chunks_.clear();
    ds64Sizes_.clear();
    status_ = kScanned;
}

void RiffChunkReader::ScanChunks(const zorcore::File& file) {
    Clear();
    try {
        // ScanStream handles its own stream errors; the handler below is there for opening the
        // file.
        zorcore::IPlatformByteStream in(file, WaveStreamFlags(openFlag_));
        ScanStream(in);
    } catch (const zorcore::StreamException&) {
        // A file that cannot be opened is reported as such, never thrown at
        // the caller.
        Clear();
        status_ = kUnreadable;
    }
}

void RiffChunkReader::ScanStream(zorcore::IByteStream& in) {
    Clear();
    try {
        // Reads from wherever the stream stands, so it must be handed over at the start of the
        // file.
        const ByteBuffer head = ReadZeroFilled(in, kRiffHeaderLength);
        const uint32_t id = ReadBufferField<uint32_t>(head, 0);
        if (id != kRiffId && id != kRf64Id) {
            status_ = kNotRiff;
            return;
        }
        const ByteBuffer first = ReadAt(in, kRiffHeaderLength, kChunkHeaderLength);
        const uint32_t firstSize = ReadBufferField<uint32_t>(first, 4);
        // The lower bound guarantees that the fixed ds64 fields are present; the upper one caps
        // the buffer allocated from a size the file supplies.
        if (ReadBufferField<uint32_t>(first, 0) == kDs64Id && firstSize >= kDs64MinSize &&
            firstSize <= kDs64MaxSize) {
            ReadDs64(in, firstSize);
        } else {
            header_.riffSize = ReadBufferField<uint32_t>(head, 4);
        }
        header_.formType = ReadBufferField<uint32_t>(head, 8);
        WalkChunks(in, in.Length());
    } catch (const zorcore::StreamException&) {
        Clear();
        status_ = kUnreadable;
    }
}

// The stream stands right after the ds64 chunk header.
void RiffChunkReader::ReadDs64(zorcore::IByteStream& in, uint32_t size) {
    const ByteBuffer body = ReadZeroFilled(in, size);
    header_.riffSize = ReadBufferField<uint64_t>(body, 0);
    // Goes in ahead of the table entries: ChunkSize64 takes the first match, so a table entry for
    // the same id cannot replace it.
    ds64Sizes_.push_back({kDataId, ReadBufferField<uint64_t>(body, 8)});
    const uint64_t count = ReadBufferField<uint32_t>(body, 24);
    // A table that does not fit is ignored as a whole, while the two sizes above are kept. A size
    // of 52 holds two entries (28 + 24); a count of 3 would need 64.
    if (kDs64MinSize + kDs64TableEntryLength * count > size) {
        return;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(kDs64MinSize + kDs64TableEntryLength * i);
        ds64Sizes_.push_back(
            {ReadBufferField<uint32_t>(body, at), ReadBufferField<uint64_t>(body, at + 4)});
    }
}

void RiffChunkReader::WalkChunks(zorcore::IByteStream& in, uint64_t fileLength) {
    uint64_t pos = kRiffHeaderLength;
    // Signed, so that a file shorter than 12 bytes gives a negative value and the loop never
    // starts.
    int64_t remaining = static_cast<int64_t>(fileLength) - static_cast<int64_t>(kRiffHeaderLength);
    for (int headers = 0;
         remaining > static_cast<int64_t>(kChunkHeaderLength) && headers < kMaxChunkHeaders;
         ++headers) {
        ByteBuffer header = ReadAt(in, pos, kChunkHeaderLength);
        // A zero byte at an odd position is the pad byte of the chunk before.
        if ((pos & 1) != 0 && header[0] == 0) {
            // A 5-byte chunk at 12 ends at 25; if byte 25 is zero, the next header is read at 26.
            // A file without padding has its id at 25 and is read there.
            pos += 1;
            remaining -= 1;
            header = ReadAt(in, pos, kChunkHeaderLength);
        }
        remaining -= kChunkHeaderLength;
        const uint32_t id = ReadBufferField<uint32_t>(header, 0);
        uint64_t size = ChunkSize64(id, ReadBufferField<uint32_t>(header, 4));
        // Cuts a size that runs past the end of the file: 1000 claimed with 600 left is listed as
        // 600. This also keeps remaining from going negative.
        size = std::min(size, static_cast<uint64_t>(remaining));
        // Entries with a zero id or no body are left out of the list, but the walk still moves
        // past them.
        if (id != 0 && size != 0) {
            chunks_.push_back({id, size, pos, pos + kChunkHeaderLength});
        }
        remaining -= static_cast<int64_t>(size);
        pos += kChunkHeaderLength + size;
    }
}

// A ds64 size wins over the header's 32-bit size whenever the id is listed there.
uint64_t RiffChunkReader::ChunkSize64(uint32_t id, uint64_t defaultSize) const {
    for (const Ds64SizeEntry& entry : ds64Sizes_) {
        if (entry.id == id) {
            return entry.size;
        }
    }
    return defaultSize;
}

std::vector<RiffChunkEntry> RiffChunkReader::FindChunks(const std::vector<RiffChunkEntry>& chunks,
                                                        uint32_t id) {
    std::vector<RiffChunkEntry> found;
    std::copy_if(chunks.begin(), chunks.end(), std::back_inserter(found),
                 [id](const RiffChunkEntry& e) { return e.id == id; });
    return found;
}

// Returns end() when there is no fmt chunk. The iterator points into the caller's vector and lives
// only as long as that stays unchanged.
std::vector<RiffChunkEntry>::const_iterator
FindFmtChunk(const std::vector<RiffChunkEntry>& chunks) {
    return std::find_if(chunks.begin(), chunks.end(),
                        [](const RiffChunkEntry& e) { return e.id == kFmtId; });
}

} // namespace pylo
