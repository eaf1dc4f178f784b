#pragma once
#include "zorcore/File.h"
#include "zorcore/IByteStream.h"

#include <cstdint>
#include <vector>

namespace pylo {

// One chunk of a RIFF/RF64 file.
struct RiffChunkEntry {
    uint32_t id = 0;
    uint64_t size = 0; // body bytes: the ds64 size when listed, clipped to the file
    uint64_t headerOffset = 0;
    uint64_t dataOffset = 0; // headerOffset + 8
};

// One 64-bit size of a ds64 chunk.
struct Ds64SizeEntry {
    uint32_t id = 0;
    uint64_t size = 0;
};

struct RiffHeader {
    uint64_t riffSize = 0; // 0 when the file is not RIFF/RF64
    uint32_t formType = 0; // "WAVE" for a wave file; 0 when not RIFF/RF64
};

// Lists every chunk of a RIFF or RF64 file with 64-bit sizes and positions.
// The scan runs in the constructor, on a stream of its own that is closed
// again before it returns. Only chunk headers (and the ds64 body) are read.
class RiffChunkReader {
  public:
    static constexpr int32_t kScanned = 0;
    static constexpr int32_t kNotRiff = -1;
    // The file could not be opened or read; every field stays cleared.
    static constexpr int32_t kUnreadable = -2;
    // Chunk headers one walk reads at most. Real wave files hold a handful of
    // chunks; the limit keeps the walk short over a long run of zeros, or over
    // sample data that an unfinished file left without sizes.
    static constexpr int kMaxChunkHeaders = 16384;

    RiffChunkReader(const zorcore::File& file, bool openFlag);

    void ScanChunks(const zorcore::File& file);
    // The same scan on a stream that is already open.
    void ScanStream(zorcore::IByteStream& in);

    const RiffHeader& Header() const { return header_; }
    const std::vector<RiffChunkEntry>& Chunks() const { return chunks_; }
    // The ds64 "data" size first, then the ds64 table.
    const std::vector<Ds64SizeEntry>& Ds64Sizes() const { return ds64Sizes_; }
    int32_t Status() const { return status_; }
    bool OpenFlag() const { return openFlag_; }
    const zorcore::File& GetFile() const { return file_; }

    // The size of the first ds64 entry with this id, else the default.
    uint64_t ChunkSize64(uint32_t id, uint64_t defaultSize) const;

    static std::vector<RiffChunkEntry> FindChunks(const std::vector<RiffChunkEntry>& chunks,
                                                  uint32_t id);

  private:
    void Clear();
    void ReadDs64(zorcore::IByteStream& in, uint32_t size);
    void WalkChunks(zorcore::IByteStream& in, uint64_t fileLength);

    zorcore::File file_;
    RiffHeader header_;
    std::vector<RiffChunkEntry> chunks_;
    std::vector<Ds64SizeEntry> ds64Sizes_;
    int32_t status_ = kScanned;
    bool openFlag_ = false;
};

// The first "fmt " entry, or chunks.end().
std::vector<RiffChunkEntry>::const_iterator FindFmtChunk(const std::vector<RiffChunkEntry>& chunks);

// The stream flags value that the wave reader and writer open files with.
uint32_t WaveStreamFlags(bool openFlag);

} // namespace pylo
