#pragma once
#include <cstdint>
#include <vector>

namespace pylo {

// The wave speaker-mask bits 0 to 17 and the host channel identifiers they
// stand for (front left 100, front right 101, ... top back right 116).
constexpr int kSpeakerMaskBits = 18;

// Host channel identifiers of the set bits, lowest bit first, up to
// channelCount of them (at least one); padded with 0 up to channelCount.
void ChannelMaskToChannels(uint32_t mask, std::vector<uint32_t>& channels, int32_t channelCount);

// The speaker mask of the identifiers; true when every one was matched. In
// order, each identifier is looked for from the row of the one before, so the
// list must follow the table's row order.
bool ChannelsToChannelMask(const std::vector<uint32_t>& channels, uint32_t& mask, bool inOrder);

} // namespace pylo
