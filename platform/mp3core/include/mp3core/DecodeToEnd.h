#pragma once
#include "mp3core/Mp3Core.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

// A whole stream through the decoder core: bytes fed as the core asks for
// them, end of input set once they run out, every delivered frame handed to
// a sink, and the status words counted.

namespace pylo::mp3core {

// Where the bytes of a whole-stream decode come from.
class CoreInput {
  public:
    virtual ~CoreInput() = default;
    // The bytes to offer the core next; none once the input is exhausted.
    virtual const uint8_t* Bytes() const = 0;
    virtual size_t Available() const = 0;
    // The core took `count` of the available bytes.
    virtual void Consume(size_t count) = 0;
};

// A buffer in memory, offered in pieces.
class CoreBufferInput : public CoreInput {
  public:
    // The size of the piece offered at the `index`-th request; 0: all that is left.
    using PieceSize = std::function<size_t(size_t index)>;

    // Pieces of `pieceBytes` each (0: all that is left).
    CoreBufferInput(const uint8_t* data, size_t size, size_t pieceBytes = 0);
    CoreBufferInput(const uint8_t* data, size_t size, PieceSize pieceSize);

    const uint8_t* Bytes() const override { return data_ + fed_; }
    size_t Available() const override;
    void Consume(size_t count) override;

  private:
    const uint8_t* data_;
    size_t size_;
    size_t fed_ = 0;
    size_t requests_ = 0;
    PieceSize pieceSize_;
};

// One frame as the core delivered it; the pointers hold until the sink returns.
struct DecodedFrame {
    const float* pcm = nullptr; // interleaved
    size_t samples = 0;         // over all channels
    uint32_t status = 0;        // kOk, or kCrcError / kMainDataMissing: concealed
    unsigned channels = 0;
    unsigned sampleRate = 0;
    const uint8_t* ancillary = nullptr; // the previous frame's ancillary bytes
    size_t ancillaryCount = 0;
};

using DecodedFrameSink = std::function<void(const DecodedFrame&)>;

struct CoreDecodeOptions {
    uint32_t ancillaryCapacity = 0; // ancillary bytes per frame handed to the sink; 0: none
    bool lengthRequest = false;     // look for the original-length record
    uint64_t callLimit = 0;         // decode calls at most; 0: no limit
};

struct CoreDecodeSummary {
    std::map<uint32_t, unsigned> statuses; // every word but kOk and kSyncEof, with its count
    uint64_t frames = 0;                   // frames delivered
    uint32_t lastStatus = 0;        // the end of data, a fatal word, or the last at the limit
    uint32_t delay = 0, length = 0; // of the original-length record, when requested
};

// Decodes `input` through `core` until the end of data, a fatal status word,
// or the call limit. `sink` may be empty.
CoreDecodeSummary DecodeToEnd(Mp3CoreHandle core, CoreInput& input, const DecodedFrameSink& sink,
                              const CoreDecodeOptions& options = {});

} // namespace pylo::mp3core
