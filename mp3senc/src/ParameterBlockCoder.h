#pragma once
#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/PairBlock.h"
#include "mp3ssyntax/ParameterBlock.h"

#include <array>

namespace pylo::mp3senc {

// Coded channels of a parameter block: five for the levels, one for the
// coherence.
constexpr int kMaxBlockChannels = 5;

// What a parameter block carries: its frequency-difference start value, the
// levels of its direct values and the LAV family of its pair blocks.
struct BlockKind {
    int start;
    int directLevels;
    mp3s::LavFamily family;
};
constexpr BlockKind kLevelBlock{mp3s::kLevelStart, 9, mp3s::LavFamily::Even};
constexpr BlockKind kCoherenceBlock{mp3s::kCoherenceStart, 8, mp3s::LavFamily::Odd};

// The values of one frame's two sets, per coded channel and band.
struct BlockValues {
    using Bands = std::array<int, mp3s::kMaxPairBlockBands>;
    int channels = 0;
    std::array<int, kMaxBlockChannels> bands{};
    std::array<std::array<Bands, kMaxBlockChannels>, 2> set{};
};

// How a coded channel can be sent: direct values, or one pair block of
// frequency differences of both sets (FF), frequency differences of set 0
// and forward time differences of set 1 (FT), or backward time differences
// of set 0 and frequency differences of set 1 (TF).
enum class ChannelOption { Direct, FF, FT, TF };

// A difference option's bits (its mode bit and pair block) and the LAV and
// pairing that give them.
struct OptionCost {
    int bits = 0;
    int lav = 2;
    int pairing = 1;
};

struct ChannelCosts {
    int direct = 0;
    OptionCost ff, ft, tf;
};

// The scheme of a block (F1 = 0 forward, 1 backward), its channels' bits and
// which option each channel takes.
struct SchemeChoice {
    int f1 = 0;
    int bits = 0;
    std::array<ChannelOption, kMaxBlockChannels> option{};
};

// The largest absolute value of both sets, at least 2, made even or odd for
// the family.
int ChooseLav(const int* a, const int* b, int n, mp3s::LavFamily family);

struct PairingChoice {
    int pairing = 1;
    int bits = 0;
};
// Cross-set pairs unless in-set pairs (even n only) are strictly cheaper.
PairingChoice ChoosePairing(const int* a, const int* b, int modeA, int modeB, int n, int lav);

// Per scheme each channel keeps direct values unless an option is strictly
// cheaper (forward FF before FT, backward FF before TF); the backward scheme
// only when its total is strictly smaller. Each channel takes the option its
// own scheme chose.
SchemeChoice ChooseScheme(const ChannelCosts* costs, int channels);

// A parameter block chosen and costed: its channels and F1 filled in (other
// fields left for the caller), and the channels' bits.
struct CodedBlock {
    mp3s::ParameterBlock block;
    SchemeChoice choice;
};

CodedBlock CodeBlock(const BlockValues& values, const BlockKind& kind);

} // namespace pylo::mp3senc
