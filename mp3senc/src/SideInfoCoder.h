#pragma once
#include "SpatialAnalysis.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace mp3s {
class SideInfoBitWriter;
}

namespace pylo::mp3senc {

// One frame carries two parameter sets, one per block.
constexpr unsigned kSetsPerFrame = 2;
// The frame's two sets and the blocks still waiting for the core's audio.
constexpr unsigned kParameterSlots = kSetsPerFrame + kMaxSpatialDelayBlocks;
// Bands per coded channel: a channel's LSB field must fit one 25-bit read of
// the decoder.
constexpr unsigned kMaxCodedBands = 25;
// Longest payload the coder writes: at most 12 head bits, 540 level bits and
// 123 coherence bits, so a frame never passes the 89 bytes of ancillary room
// a frame has at 44,100 and 48,000 Hz.
constexpr size_t kMaxSpatialPayloadBytes = 85;
// The coded channel of the low-frequency channel, sent in band 0 only.
constexpr unsigned kLfeCoded = kSpatialLfeChannel - 1;

using CodedBands = std::array<int, kMaxCodedBands>;

// Quantisers with `levels` steps: bipolar over -range..+range, unipolar over
// 0..range; out-of-range (and not-a-number) measurements clamp to the first
// or last step.
int QuantiseBipolar(float value, int levels, float range);
int QuantiseUnipolar(float value, int levels, float range);

// The quantised parameters of one block.
struct QuantisedSet {
    std::array<CodedBands, kSpatialLevelChannels> fine{};   // level indices 0..16
    std::array<CodedBands, kSpatialLevelChannels> coarse{}; // coarse levels 0..8
    CodedBands coherence{};                                 // 0..7
    std::array<uint8_t, kSpatialChannels> enable{};
};

// What the last frame carried, as a reader rebuilds it: the level index per
// set, coded channel and band (only band 0 of the low-frequency channel),
// the coherence index per set and band, the channel-enable flags per set.
struct SentParameters {
    std::array<std::array<CodedBands, kSpatialLevelChannels>, kSetsPerFrame> level{};
    std::array<CodedBands, kSetsPerFrame> coherence{};
    std::array<std::array<uint8_t, kSpatialChannels>, kSetsPerFrame> enable{};
    // Over the level budget: levels went with 9 steps and no LSBs.
    bool coarseLevels = false;
    size_t payloadBits = 0; // before the zero bits to the byte boundary
};

// Quantises the parameters of each block into a parameter slot and codes two
// sets per frame into the side information: frame head, level block,
// coherence block. Block b of a frame lands in slot b + S, S the blocks the
// parameters wait for the core's audio (ceil(core delay / 576)); a frame
// codes slots 0 and 1, so its side information describes the blocks S blocks
// earlier, and the first S sets carry zeros.
class SideInfoCoder {
  public:
    // Null when the rate is 0, the band count lies outside 1..kMaxCodedBands
    // or S above kMaxSpatialDelayBlocks.
    static std::unique_ptr<SideInfoCoder> Create(uint32_t sampleRate, unsigned bands,
                                                 unsigned delayBlocks);

    unsigned Bands() const { return bands_; }
    // Bits per frame the level data may take before they are sent coarse.
    unsigned LevelBudget() const { return levelBudget_; }

    // Block `block` (0 or 1) of the current frame; false when the block index
    // or the band count does not fit.
    bool QuantiseBlock(unsigned block, const SpatialBlockParameters& parameters);

    // The frame's payload into `out`, then the slots move on by one frame.
    // Throws what the writer throws (a full buffer, code outside the syntax).
    void WritePayload(mp3s::SideInfoBitWriter& out);

    // The whole surround frame, head included, into `frame`; its length, or 0
    // when it does not fit `capacity` or kMaxSpatialPayloadBytes, or the
    // writer fails (the slots then stay).
    size_t WriteFrame(uint8_t* frame, size_t capacity);

    const SentParameters& LastSent() const { return sent_; }

  private:
    SideInfoCoder(unsigned bands, unsigned levelBudget, unsigned delayBlocks)
        : bands_(bands), levelBudget_(levelBudget), delayBlocks_(delayBlocks) {}
    unsigned BandsOf(unsigned coded) const { return coded == kLfeCoded ? 1 : bands_; }
    void WriteLevels(mp3s::SideInfoBitWriter& out);
    void WriteCoherence(mp3s::SideInfoBitWriter& out);
    void ShiftSlots();

    unsigned bands_;
    unsigned levelBudget_;
    unsigned delayBlocks_;
    std::array<QuantisedSet, kParameterSlots> slots_{};
    SentParameters sent_;
};

} // namespace pylo::mp3senc
