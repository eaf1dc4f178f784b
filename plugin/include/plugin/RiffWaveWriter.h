#pragma once
#include "plugin/WaveFormatInfo.h"
#include "zorcore/File.h"
#include "zorcore/OBufferedByteStream.h"
#include "zorcore/OPlatformByteStream.h"

#include <cstdint>
#include <memory>

namespace pylo {

// Writes a RIFF wave file chunk by chunk. Chunk sizes are patched when each
// chunk ends; at the end the RIFF size is patched and, when the file or its
// "data" chunk reached 4 GiB and a ds64 chunk was reserved at opening, the
// file becomes RF64. Errors of the file and stream classes (StreamException)
// pass through to the caller.
class RiffWaveWriter {
  public:
    RiffWaveWriter() = default;
    // Closes an open file with sample count 0; errors are swallowed here.
    ~RiffWaveWriter();
    RiffWaveWriter(const RiffWaveWriter&) = delete;
    RiffWaveWriter& operator=(const RiffWaveWriter&) = delete;

    // Creates the file, or empties an existing one, and writes the RIFF
    // header; with reserveDs64 a 36-byte "JUNK" chunk follows at 12 to make
    // room for a ds64 chunk. A file still open is let go without patching.
    void Open(const zorcore::File& file, uint32_t formType, bool reserveDs64, bool openFlag);

    // Writes the chunk header with a zero size; returns its position.
    uint64_t BeginChunk(uint32_t id);
    // Patches the size of the chunk begun at start (end 0: the current
    // position) and adds a zero pad byte after an odd body.
    void EndChunk(uint64_t start, uint64_t end = 0);
    // A complete "fmt " chunk at the current position: WAVEFORMATEX for the
    // host's mono and stereo layouts and for layouts no speaker mask
    // expresses, else WAVEFORMATEXTENSIBLE.
    void WriteFormat(const WaveFormatInfo& format);

    // Chunk bodies are written here between BeginChunk and EndChunk.
    // Only while open.
    zorcore::OByteStream& Stream();

    // Flushes, patches the sizes (Finalize), lets the file go and clears
    // every field.
    void Close(uint64_t sampleCount);
    // Patches the RIFF size and performs the RF64 upgrade.
    void Finalize(uint64_t sampleCount);
    bool IsOpen() const { return fileStream_ && bufferedStream_; }
    // Lets the file go without patching anything.
    void Reset();

  private:
    void WriteU32(uint32_t value);

    std::unique_ptr<zorcore::OPlatformByteStream> fileStream_;
    std::unique_ptr<zorcore::OBufferedByteStream> bufferedStream_;
    uint64_t riffSizePos_ = 0;
    bool reserveDs64_ = false;
    uint32_t currentChunkId_ = 0;
    uint64_t dataSize_ = 0;
    uint64_t ds64Pos_ = 0;
};

} // namespace pylo
