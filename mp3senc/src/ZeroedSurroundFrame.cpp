#include "ZeroedSurroundFrame.h"

#include "mp3ssyntax/ParameterBlock.h"
#include "mp3ssyntax/SideInfoBitWriter.h"
#include "mp3ssyntax/SpatialHeader.h"
#include "mp3ssyntax/SurroundFrame.h"

namespace pylo::mp3senc {
namespace {

constexpr int kLowFrequencyCoded = 2;
constexpr int kCodedChannels = 5;

// All values 0, sent as PCM: no differences and no reference to earlier frames.
mp3s::ChannelCode ZeroChannel(int bands) {
    mp3s::ChannelCode c;
    c.direct = true;
    c.bands = bands;
    return c;
}

mp3s::ParameterBlock ZeroLevels(int bands) {
    mp3s::ParameterBlock block;
    for (int p = 0; p < kCodedChannels; ++p)
        block.channels.push_back(ZeroChannel(p == kLowFrequencyCoded ? 1 : bands));
    // Coarse level 0 differs from the centre, so each set carries its LSB flag;
    // level index 0 needs no LSBs.
    for (auto& set : block.lsb)
        set.present = true;
    return block;
}

mp3s::ParameterBlock ZeroCoherence(int bands) {
    mp3s::ParameterBlock block;
    block.withEnableFlags = false;
    block.directLevels = 8;
    block.withLsbs = false;
    block.channels.push_back(ZeroChannel(bands));
    return block;
}

} // namespace

std::vector<uint8_t> ZeroedSurroundFrame(unsigned bands) {
    const int nb = static_cast<int>(bands);
    mp3s::SideInfoBitWriter bits;
    const mp3s::SpatialHeader header = mp3s::EncoderHeader();
    mp3s::WriteFrameHead(bits, &header);
    mp3s::WriteParameterBlock(bits, ZeroLevels(nb));
    mp3s::WriteParameterBlock(bits, ZeroCoherence(nb));
    bits.AlignWithZeros();
    return mp3s::BuildSurroundFrame(bits.Bytes().data(), bits.Bytes().size());
}

} // namespace pylo::mp3senc
