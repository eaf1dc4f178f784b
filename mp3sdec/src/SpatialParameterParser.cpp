/*
 * Decodes one frame's level indices in two stages: coarse values for both parameter sets, then
 * optional low bits that refine them in place. Coarse values come either directly or as
 * differences over frequency or time, so Parse first reads all channels and then rebuilds them.
 * The set-1 coarse values survive as the reference for the next frame, which makes the order of
 * calls across frames matter. Setup must succeed before Parse does anything.
 */
#include "SpatialParameterParser.h"

#include "mp3ssyntax/BitSource.h"
#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/PairBlock.h"
#include "mp3ssyntax/PcmGroups.h"

namespace mp3sdec {
namespace {

constexpr int kCoarseLevels = 9;
constexpr int kMaxLevel = 16;
constexpr unsigned kMaxLsbField = 25; // widest field the bit reader takes at once

} // namespace

bool SpatialParameterParser::Setup(int bands) {
    if (bands < 1 || bands > kMaxBands)
        return false;
    bands_ = bands;
    for (Bands& r : reference_)
        r.fill(mp3s::kCoarseCentre);
    return true;
}

// The order of reads is the bit layout: twelve enable flags, f0, five direct flags, f1 unless all
// channels are direct, the channel data, then the low bits. A failure leaves values_ partly
// updated, so the levels must not be used.
int SpatialParameterParser::Parse(mp3s::BitSource& in) {
    if (bands_ == 0)
        return kFailed;
    for (auto& set : enable_)
        for (int& flag : set) {
            const int32_t bit = in.Read(1);
            if (bit < 0)
                return kFailed;
            flag = bit;
        }
    const int32_t f0 = in.Read(1);
    if (f0 < 0)
        return kFailed;
    std::array<bool, kCodedChannels> direct{};
    bool allDirect = true;
    for (bool& d : direct) {
        const int32_t bit = in.Read(1);
        if (bit < 0)
            return kFailed;
        d = bit != 0;
        allDirect = allDirect && d;
    }
    int32_t f1 = 0;
    if (!allDirect && (f1 = in.Read(1)) < 0)
        return kFailed;
    for (int p = 0; p < kCodedChannels; ++p)
        if (!ReadChannel(in, p, direct[static_cast<size_t>(p)], f0, f1))
            return kFailed;
    for (int p = 0; p < kCodedChannels; ++p) {
        if (!direct[static_cast<size_t>(p)])
            Rebuild(p, f1);
        // Has to come after Rebuild, which still needs the previous frame's reference, and before
        // ReadLsbs, which changes values_ in place. Later, the reference would hold refined
        // instead of coarse levels.
        reference_[static_cast<size_t>(p)] = values_[1][static_cast<size_t>(p)];
    }
    for (int t = 0; t < kSetsPerFrame; ++t)
        if (!ReadLsbs(in, t))
            return kFailed;
    // Keeps every level within 0 to 16, so none can be mistaken for the mute index 17 after
    // narrowing to int8_t.
    for (int t = 0; t < kSetsPerFrame; ++t)
        for (int p = 0; p < kCodedChannels; ++p)
            for (int b = 0; b < BandCount(p); ++b)
                if (Value(t, p, b) < 0 || Value(t, p, b) > kMaxLevel)
                    return kFailed;
    return kOk;
}

bool SpatialParameterParser::ReadChannel(mp3s::BitSource& in, int p, bool direct, int f0, int f1) {
    const size_t c = static_cast<size_t>(p);
    const int nb = BandCount(p);
    if (direct)
        return mp3s::ReadPcmValues(in, values_[0][c].data(), values_[1][c].data(), nb,
                                   kCoarseLevels);
    int32_t m0 = 0;
    int32_t m1 = 0;
    // A mode bit is sent only where there is a choice. With f1 = 0 and f0 = 1 set 0 gets no bit
    // and stays at 0, frequency differences, so it doesn't need the previous frame. With f1 = 1
    // only the bit of set 0 is sent.
    if (!(f1 == 0 && f0 == 1) && (m0 = in.Read(1)) < 0)
        return false;
    if (f1 == 0 && (m1 = in.Read(1)) < 0)
        return false;
    modes_[0][c] = m0;
    modes_[1][c] = m1;
    return mp3s::ReadPairBlock(in, diffs_[0][c].data(), diffs_[1][c].data(), m0, m1, nb,
                               mp3s::LavFamily::Even);
}

void SpatialParameterParser::Rebuild(int p, int f1) {
    const size_t c = static_cast<size_t>(p);
    const int nb = BandCount(p);
    int* v0 = values_[0][c].data();
    int* v1 = values_[1][c].data();
    const int* d0 = diffs_[0][c].data();
    const int* d1 = diffs_[1][c].data();
    // Forward order: set 0 builds on the previous frame's reference or on itself, then set 1 may
    // build on the finished set 0.
    if (f1 == 0) {
        if (modes_[0][c] == 0)
            mp3s::UndoFrequencyDifferences(mp3s::kLevelStart, d0, v0, nb);
        else
            mp3s::UndoTimeDifferences(reference_[c].data(), d0, v0, nb);
        if (modes_[1][c] == 0)
            mp3s::UndoFrequencyDifferences(mp3s::kLevelStart, d1, v1, nb);
        else
            mp3s::UndoTimeDifferences(v0, d1, v1, nb);
        return;
    }
    // Backward order: set 1 stands on its own and must be rebuilt first, because set 0 may be
    // derived from it. The previous frame is not used.
    mp3s::UndoFrequencyDifferences(mp3s::kLevelStart, d1, v1, nb);
    if (modes_[0][c] == 0)
        mp3s::UndoFrequencyDifferences(mp3s::kLevelStart, d0, v0, nb);
    else
        mp3s::UndoBackwardTimeDifferences(v1, d0, v0, nb);
}

// The counts come from the coarse values, so they are all taken before ApplyLsbs changes any. One
// flag bit covers all five channels and is absent when no band can take a low bit. A channel with
// nothing to read asks for 0 bits, which yields 0 and consumes nothing.
bool SpatialParameterParser::ReadLsbs(mp3s::BitSource& in, int t) {
    auto& set = values_[static_cast<size_t>(t)];
    std::array<int, kCodedChannels> counts{};
    int total = 0;
    for (int p = 0; p < kCodedChannels; ++p) {
        counts[static_cast<size_t>(p)] =
            mp3s::CountLsbBands(set[static_cast<size_t>(p)].data(), BandCount(p));
        total += counts[static_cast<size_t>(p)];
    }
    int32_t flag = 0;
    if (total > 0 && (flag = in.Read(1)) < 0)
        return false;
    for (int p = 0; p < kCodedChannels; ++p) {
        const int bits = flag ? counts[static_cast<size_t>(p)] : 0;
        if (static_cast<unsigned>(bits) > kMaxLsbField)
            return false;
        const int32_t field = in.Read(static_cast<unsigned>(bits));
        if (field < 0)
            return false;
        mp3s::ApplyLsbs(set[static_cast<size_t>(p)].data(), static_cast<uint32_t>(field), bits,
                        flag != 0, BandCount(p));
    }
    return true;
}

void SpatialParameterParser::LoadGranuleLevels(int granule, GranuleLevels& levels) const {
    const auto& set = values_[static_cast<size_t>(granule)];
    for (int p = 0; p < kCodedChannels; ++p) {
        auto& out = levels[static_cast<size_t>(p)];
        for (int b = 0; b < bands_; ++b) {
            // The low-frequency channel has one coded band, so its other partitions are muted.
            // Entries from bands_ upwards are left untouched.
            if (p == kLowFrequencyCoded && b > 0)
                out[static_cast<size_t>(b)] = kMutedLevel;
            else
                out[static_cast<size_t>(b)] =
                    static_cast<int8_t>(set[static_cast<size_t>(p)][static_cast<size_t>(b)]);
        }
    }
}

} // namespace mp3sdec
