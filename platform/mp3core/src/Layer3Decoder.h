/*
 * Declares a streaming decoder: bytes enter through Feed, Decode works through an argument block,
 * and whatever has to outlast a call is kept in members. These include the input buffer, the
 * reservoir that main data is gathered in, and filter state for two channels. Decoding therefore
 * depends on the calls made before it, and one object follows one stream at a time.
 */
#pragma once
#include "AncillaryDataReader.h"
#include "HybridFilter.h"
#include "Scalefactors.h"
#include "SpectralConcealment.h"
#include "SynthesisFilter.h"
#include "mp3core/FrameReader.h"
#include "mp3core/FrameSynchroniser.h"
#include "mp3core/Mp3Core.h"

#include <cstdint>
#include <vector>

namespace pylo::mp3core {

// The decoder core behind Mp3CoreHandle.
class Layer3Decoder {
  public:
    static constexpr size_t kInputCapacity = 8192;
    static constexpr size_t kReservoirCapacity = 8192;

    Layer3Decoder();
    void Reset();
    size_t Feed(const uint8_t* bytes, size_t count);
    // Only records that no more input will come. EndReached reads a separate flag, so this call
    // alone does not make it true.
    void SetEndOfInput() { endOfInput_ = true; }
    bool EndReached() const { return endReached_; }
    uint32_t Decode(Mp3CoreDecodeArgs& args);
    void FrameInfo(uint32_t info[kInfoWords]) const;
    size_t FetchRemainingAncillary(uint8_t* out, size_t capacity) const;
    int RecordType() const { return ancillary_.RecordType(); }

  private:
    struct ChannelState {
        HybridFilter hybrid;
        SynthesisFilter synthesis;
        // Two objects are needed because ReadScalefactorsMpeg1 clears its output before it copies
        // shared bands from granule 0.
        Scalefactors scalefactors[2]; // per granule (granule 0 feeds scfsi)
    };

    void LoseReservoir();
    size_t AppendMainData(const FrameLayout& layout);
    // bitPos is taken by reference, so the reading position can carry over between granules.
    void DecodeGranule(const FrameLayout& layout, unsigned gr, size_t& bitPos, bool bad,
                       float* pcm);

    std::vector<uint8_t> input_;
    size_t inputFill_ = 0;
    size_t readBit_ = 0;
    bool endOfInput_ = false;
    bool endReached_ = false;
    FrameSynchroniser sync_;

    std::vector<uint8_t> reservoir_;
    size_t reservoirFill_ = 0;  // bytes
    size_t reservoirValid_ = 0; // first byte that belongs to the current stream
    size_t previousEndBit_ = 0; // end of the last frame's main data
    bool previousEndKnown_ = false;
    bool skipExtraction_ = false; // the next frame follows a loss of synchronisation

    AncillaryDataReader ancillary_;
    SpectralConcealment concealment_;
    ChannelState channels_[2];
    FrameHeader lastHeader_;
    bool haveHeader_ = false;
    uint32_t framesDelivered_ = 0;
};

} // namespace pylo::mp3core
