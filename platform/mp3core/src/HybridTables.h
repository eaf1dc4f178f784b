#pragma once

namespace pylo::mp3core {

// Constant tables of the hybrid filterbank's second stage.
struct HybridTables {
    // One subband's transform as a product: 18 inputs (the long block's lines,
    // or the three short windows' six lines each) times 18 x 48 coefficients
    // give the windowed outputs 0..17 in columns 0..17 (the overlap-add part)
    // and 18..35 in columns 24..41 (the next granule's overlap); the other
    // columns are 0. Odd subbands have the frequency inversion (odd outputs
    // negated) folded in.
    static constexpr unsigned kColumns = 48;
    static constexpr unsigned kOverlapColumn = 24;
    struct Transform {
        alignas(64) float m[18][kColumns];
    };
    Transform longBlock[3][2]; // [normal, start, stop][subband parity]
    Transform shortBlocks[2];  // [subband parity]
    // Alias reduction butterflies cs[i], ca[i] for i < 8.
    alignas(32) float aliasCs[8];
    alignas(32) float aliasCa[8];

    HybridTables();
    // The long-block transform of block type 0, 1 or 3.
    const Transform& LongBlock(unsigned blockType, unsigned subband) const {
        return longBlock[blockType == 3 ? 2 : blockType == 1 ? 1 : 0][subband & 1];
    }
};

const HybridTables& GetHybridTables();

} // namespace pylo::mp3core
