/*
 * Quantises measured levels, coherence and enable flags into a row of slots and writes slots 0 and
 * 1 as one frame's side information. QuantiseBlock is meant to run for blocks 0 and 1 before each
 * WriteFrame or WritePayload, which code the slots and then shift them by one frame. Levels are
 * tried at 17 steps first and fall back to 9 when they exceed a bit budget tied to the sample
 * rate. sent_ records what a reader would rebuild.
 */
#include "SideInfoCoder.h"

#include "ParameterBlockCoder.h"

#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/ParameterBlock.h"
#include "mp3ssyntax/SideInfoBitWriter.h"
#include "mp3ssyntax/SpatialHeader.h"
#include "mp3ssyntax/SurroundFrame.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace pylo::mp3senc {
namespace {

constexpr int kFineLevels = 17;
constexpr int kCoarseLevels = 9;
constexpr int kCoherenceLevels = 8;
// Level data bits per 576-sample block and 20,000 Hz of sample rate.
constexpr unsigned kLevelBudgetScale = kSpatialBlockLength * 20000;

int ClampStep(double step, int levels) {
    // The range is checked before the cast because converting a NaN or an out-of-range double to
    // int is undefined.
    if (std::isnan(step) || step < 0)
        return 0;
    if (step >= levels)
        return levels - 1;
    return static_cast<int>(step);
}

} // namespace

int QuantiseBipolar(float value, int levels, float range) {
    const double steps = levels - 1;
    // The added 0.5 makes the truncating cast round to nearest: with 17 levels, -range gives 0.5
    // and step 0, 0 gives 8.5 and step 8, +range gives 16.5 and step 16.
    return ClampStep(value * steps / (2.0 * range) + steps / 2 + 0.5, levels);
}

int QuantiseUnipolar(float value, int levels, float range) {
    return ClampStep(value * (levels - 1.0) / range + 0.5, levels);
}

std::unique_ptr<SideInfoCoder> SideInfoCoder::Create(uint32_t sampleRate, unsigned bands,
                                                     unsigned delayBlocks) {
    // Rate 0 must be refused before the division below; at 48,000 Hz the budget is 11,520,000 /
    // 48,000 = 240 bits.
    if (sampleRate == 0 || bands < 1 || bands > kMaxCodedBands ||
        delayBlocks > kMaxSpatialDelayBlocks)
        return nullptr;
    return std::unique_ptr<SideInfoCoder>(
        new SideInfoCoder(bands, kLevelBudgetScale / sampleRate, delayBlocks));
}

bool SideInfoCoder::QuantiseBlock(unsigned block, const SpatialBlockParameters& parameters) {
    if (block >= kSetsPerFrame || parameters.bandCount != bands_)
        return false;
    // The index is at most 1 + S, which is the last slot when S is at its maximum.
    QuantisedSet& slot = slots_[block + delayBlocks_];
    slot.enable = parameters.enableFlags;
    for (unsigned p = 0; p < kSpatialLevelChannels; ++p)
        for (unsigned b = 0; b < BandsOf(p); ++b) {
            const float level = parameters.levelDiff[p][b];
            // Both resolutions are kept since WriteLevels chooses between them only later, when
            // the measurement is no longer at hand.
            slot.fine[p][b] = QuantiseBipolar(level, kFineLevels, mp3s::kLevelRangeDb);
            slot.coarse[p][b] = QuantiseBipolar(level, kCoarseLevels, mp3s::kLevelRangeDb);
        }
    for (unsigned b = 0; b < bands_; ++b)
        slot.coherence[b] = QuantiseUnipolar(parameters.coherence[b], kCoherenceLevels, 1.0f);
    return true;
}

void SideInfoCoder::WriteLevels(mp3s::SideInfoBitWriter& out) {
    // First pass: the level indices split into coarse levels and LSBs.
    BlockValues split;
    split.channels = kSpatialLevelChannels;
    std::array<mp3s::LsbSet, kSetsPerFrame> lsb{};
    int lsbBits = 0;
    for (unsigned t = 0; t < kSetsPerFrame; ++t)
        for (unsigned p = 0; p < kSpatialLevelChannels; ++p) {
            const int n = static_cast<int>(BandsOf(p));
            split.bands[p] = n;
            const int bits = mp3s::SplitLsbs(slots_[t].fine[p].data(), split.set[t][p].data(),
                                             lsb[t].field[p], n);
            lsb[t].bits[p] = bits;
            lsb[t].present = lsb[t].present || bits > 0;
            lsb[t].flag = lsb[t].present;
            lsbBits += bits;
        }
    CodedBlock coded = CodeBlock(split, kLevelBlock);
    // The LSBs and the channels' own bits count against the budget, not the enable flags written
    // in the same block.
    sent_.coarseLevels = static_cast<unsigned>(lsbBits + coded.choice.bits) > levelBudget_;
    if (sent_.coarseLevels) {
        // Second pass: the 9-step levels alone, whatever they cost.
        BlockValues coarse = split;
        for (unsigned t = 0; t < kSetsPerFrame; ++t)
            for (unsigned p = 0; p < kSpatialLevelChannels; ++p)
                std::copy_n(slots_[t].coarse[p].begin(), BandsOf(p), coarse.set[t][p].begin());
        coded = CodeBlock(coarse, kLevelBlock);
        for (unsigned t = 0; t < kSetsPerFrame; ++t) {
            lsb[t] = mp3s::LsbSet{};
            for (unsigned p = 0; p < kSpatialLevelChannels; ++p)
                lsb[t].present = lsb[t].present ||
                                 mp3s::CountLsbBands(coarse.set[t][p].data(), coarse.bands[p]) > 0;
        }
        split = coarse;
    }
    mp3s::ParameterBlock& block = coded.block;
    block.withEnableFlags = true;
    block.withLsbs = true;
    block.lsb = lsb;
    for (unsigned t = 0; t < kSetsPerFrame; ++t) {
        for (unsigned c = 0; c < kSpatialChannels; ++c)
            block.enable[t][c] = slots_[t].enable[c] ? 1 : 0;
        sent_.enable[t] = slots_[t].enable;
        for (unsigned p = 0; p < kSpatialLevelChannels; ++p)
            for (unsigned b = 0; b < BandsOf(p); ++b)
                sent_.level[t][p][b] =
                    sent_.coarseLevels ? 2 * split.set[t][p][b] : slots_[t].fine[p][b];
    }
    mp3s::WriteParameterBlock(out, block);
}

void SideInfoCoder::WriteCoherence(mp3s::SideInfoBitWriter& out) {
    BlockValues values;
    values.channels = 1;
    values.bands[0] = static_cast<int>(bands_);
    for (unsigned t = 0; t < kSetsPerFrame; ++t) {
        std::copy_n(slots_[t].coherence.begin(), bands_, values.set[t][0].begin());
        sent_.coherence[t] = slots_[t].coherence;
    }
    CodedBlock coded = CodeBlock(values, kCoherenceBlock);
    coded.block.withEnableFlags = false;
    coded.block.withLsbs = false;
    mp3s::WriteParameterBlock(out, coded.block);
}

void SideInfoCoder::ShiftSlots() {
    // With S = 3, slots 2, 3 and 4 move to 0, 1 and 2, and the next frame's blocks overwrite 3 and
    // 4; going upwards, no slot is read after it was overwritten. With S = 0 nothing moves.
    for (unsigned k = 0; k < delayBlocks_; ++k)
        slots_[k] = slots_[k + kSetsPerFrame];
}

void SideInfoCoder::WritePayload(mp3s::SideInfoBitWriter& out) {
    const mp3s::SpatialHeader header = mp3s::EncoderHeader();
    mp3s::WriteFrameHead(out, &header);
    WriteLevels(out);
    WriteCoherence(out);
    sent_.payloadBits = out.BitCount();
    out.AlignWithZeros();
    // The shift comes last so that an exception in the steps before it leaves the slots unmoved.
    ShiftSlots();
}

size_t SideInfoCoder::WriteFrame(uint8_t* frame, size_t capacity) {
    // Checked first because the subtraction below is unsigned and would wrap to a huge size.
    if (capacity < mp3s::kSurroundHeadBytes)
        return 0;
    try {
        mp3s::SideInfoBitWriter out(
            std::min(capacity - mp3s::kSurroundHeadBytes, kMaxSpatialPayloadBytes));
        WritePayload(out);
        return mp3s::WriteSurroundFrameHead(out.Bytes().data(), out.Bytes().size(), frame,
                                            capacity);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace pylo::mp3senc
