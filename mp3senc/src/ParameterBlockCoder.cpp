/*
 * Turns the quantised values of a frame's two sets into a parameter block of few bits. CodeBlock
 * forms each channel's frequency and time differences, costs direct values and the FF, FT and TF
 * options, lets ChooseScheme pick one scheme for the whole block and then fills in the channel
 * codes. The chosen options point back into the difference arrays built in the first step, so
 * those arrays stay alive until the codes are copied. No state outlives a call.
 */
#include "ParameterBlockCoder.h"

#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/PcmGroups.h"

#include <algorithm>
#include <cstdlib>

namespace pylo::mp3senc {
namespace {

using Bands = BlockValues::Bands;

// The difference forms of one channel's two sets.
struct ChannelDifferences {
    Bands fd0{}; // frequency differences of set 0
    Bands fd1{}; // of set 1
    Bands td1{}; // set 1 - set 0
};

ChannelDifferences Differences(const int* set0, const int* set1, int n, int start) {
    ChannelDifferences d;
    mp3s::FrequencyDifferences(start, set0, d.fd0.data(), n);
    mp3s::FrequencyDifferences(start, set1, d.fd1.data(), n);
    mp3s::TimeDifferences(set0, set1, d.td1.data(), n);
    return d;
}

// The data and modes an option sends in its pair block.
struct OptionData {
    // Borrowed pointers into a ChannelDifferences, which must outlive this struct.
    const int* a;
    const int* b;
    int modeA;
    int modeB;
};

OptionData DataOf(ChannelOption option, const ChannelDifferences& d) {
    switch (option) {
    case ChannelOption::FT:
        return {d.fd0.data(), d.td1.data(), 0, 1};
    case ChannelOption::TF:
        // Set 0 travels as the same set 1 - set 0 differences that FT uses, so one stored array
        // serves both schemes and the modes tell which set it stands for.
        return {d.td1.data(), d.fd1.data(), 1, 0};
    default:
        return {d.fd0.data(), d.fd1.data(), 0, 0};
    }
}

// One mode bit (M1 in the forward scheme, M0 in the backward one) and the
// pair block.
OptionCost CostOption(const OptionData& data, int n, mp3s::LavFamily family) {
    OptionCost cost;
    cost.lav = ChooseLav(data.a, data.b, n, family);
    const PairingChoice pairing =
        ChoosePairing(data.a, data.b, data.modeA, data.modeB, n, cost.lav);
    cost.pairing = pairing.pairing;
    cost.bits = 1 + pairing.bits;
    return cost;
}

const OptionCost& CostOf(const ChannelCosts& costs, ChannelOption option) {
    switch (option) {
    case ChannelOption::FT:
        return costs.ft;
    case ChannelOption::TF:
        return costs.tf;
    default:
        return costs.ff;
    }
}

// One scheme: each channel's best option, replaced only by a strictly
// cheaper one in the scheme's order.
SchemeChoice BestOfScheme(const ChannelCosts* costs, int channels, int f1) {
    // FF belongs to both schemes; the second option depends on F1 and, coming after FF, must beat
    // FF as well as the direct values.
    const ChannelOption order[2] = {ChannelOption::FF, f1 ? ChannelOption::TF : ChannelOption::FT};
    SchemeChoice s;
    s.f1 = f1;
    for (int p = 0; p < channels; ++p) {
        ChannelOption best = ChannelOption::Direct;
        int bits = costs[p].direct;
        for (ChannelOption option : order) {
            // With direct 30, FF 30 and FT 28 bits, FF does not replace direct but FT does.
            if (CostOf(costs[p], option).bits < bits) {
                best = option;
                bits = CostOf(costs[p], option).bits;
            }
        }
        s.option[static_cast<size_t>(p)] = best;
        s.bits += bits;
    }
    return s;
}

// The bits of every option of one channel whose differences are `d`, counted
// with the real code lengths.
ChannelCosts CostDifferences(const ChannelDifferences& d, int n, const BlockKind& kind) {
    ChannelCosts costs;
    costs.direct = mp3s::PcmCost(n, kind.directLevels);
    costs.ff = CostOption(DataOf(ChannelOption::FF, d), n, kind.family);
    costs.ft = CostOption(DataOf(ChannelOption::FT, d), n, kind.family);
    costs.tf = CostOption(DataOf(ChannelOption::TF, d), n, kind.family);
    return costs;
}

} // namespace

int ChooseLav(const int* a, const int* b, int n, mp3s::LavFamily family) {
    // Starting at 2 gives all-zero data a LAV of 2 in the even family and 3 in the odd one; a
    // largest value of 5 becomes 6 or stays 5.
    int largest = 2;
    for (int i = 0; i < n; ++i)
        largest = std::max({largest, std::abs(a[i]), std::abs(b[i])});
    const bool odd = largest % 2 != 0;
    if (family == mp3s::LavFamily::Even)
        return odd ? largest + 1 : largest;
    return odd ? largest : largest + 1;
}

PairingChoice ChoosePairing(const int* a, const int* b, int modeA, int modeB, int n, int lav) {
    // Cross-set pairs take one value from each set and so work for any n; they are the starting
    // point that in-set pairs have to beat.
    PairingChoice choice{1, mp3s::PairBlockCost(a, b, modeA, modeB, n, lav, 1)};
    if (n % 2 == 0) {
        const int inSet = mp3s::PairBlockCost(a, b, modeA, modeB, n, lav, 0);
        if (inSet < choice.bits)
            choice = {0, inSet};
    }
    return choice;
}

SchemeChoice ChooseScheme(const ChannelCosts* costs, int channels) {
    const SchemeChoice forward = BestOfScheme(costs, channels, 0);
    const SchemeChoice backward = BestOfScheme(costs, channels, 1);
    // A tie, such as 120 bits each way, keeps the forward scheme.
    return backward.bits < forward.bits ? backward : forward;
}

CodedBlock CodeBlock(const BlockValues& values, const BlockKind& kind) {
    CodedBlock coded;
    std::array<ChannelCosts, kMaxBlockChannels> costs{};
    // Kept for all channels because the options are settled only after the last channel has been
    // costed.
    std::array<ChannelDifferences, kMaxBlockChannels> diffs{};
    for (int p = 0; p < values.channels; ++p) {
        const size_t c = static_cast<size_t>(p);
        const int n = values.bands[c];
        diffs[c] = Differences(values.set[0][c].data(), values.set[1][c].data(), n, kind.start);
        costs[c] = CostDifferences(diffs[c], n, kind);
    }
    coded.choice = ChooseScheme(costs.data(), values.channels);
    mp3s::ParameterBlock& block = coded.block;
    block.f0 = 1;
    block.f1 = coded.choice.f1;
    block.directLevels = kind.directLevels;
    for (int p = 0; p < values.channels; ++p) {
        const size_t c = static_cast<size_t>(p);
        const int n = values.bands[c];
        const ChannelOption option = coded.choice.option[c];
        mp3s::ChannelCode code;
        code.bands = n;
        code.direct = option == ChannelOption::Direct;
        if (code.direct) {
            // Direct channels leave mode, LAV and pairing at the defaults of the code struct.
            std::copy_n(values.set[0][c].begin(), n, code.set0.begin());
            std::copy_n(values.set[1][c].begin(), n, code.set1.begin());
        } else {
            const OptionData data = DataOf(option, diffs[c]);
            // LAV and pairing come from the costing, so the block written is the one whose bits
            // were counted.
            const OptionCost& cost = CostOf(costs[c], option);
            std::copy_n(data.a, n, code.set0.begin());
            std::copy_n(data.b, n, code.set1.begin());
            code.mode0 = data.modeA;
            code.mode1 = data.modeB;
            code.lav = cost.lav;
            code.pairing = cost.pairing;
        }
        block.channels.push_back(code);
    }
    return coded;
}

} // namespace pylo::mp3senc
