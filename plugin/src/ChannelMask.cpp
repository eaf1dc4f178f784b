/*
 * Translates between a wave speaker mask and a list of host channel identifiers. Both directions
 * use one table whose index is the mask bit, so its order is part of the mapping.
 */
#include "ChannelMask.h"

#include <array>
#include <cstddef>

namespace pylo {
namespace {

// Not ascending: bit 6 is 107 and bit 8 is 106.
constexpr std::array<uint32_t, kSpeakerMaskBits> kChannelIds = {
    100, 101, 102, 103, 104, 105, 107, 108, 106, 109, 110, 111, 112, 114, 113, 115, 117, 116};

} // namespace

void ChannelMaskToChannels(uint32_t mask, std::vector<uint32_t>& channels, int32_t channelCount) {
    channels.clear();
    for (int bit = 0; bit < kSpeakerMaskBits; ++bit) {
        if ((mask >> bit) & 1) {
            channels.push_back(kChannelIds[bit]);
            // Tested after the push, so a set bit yields one identifier even when channelCount is
            // 0.
            if (static_cast<int64_t>(channels.size()) >= channelCount) {
                return;
            }
        }
    }
    while (static_cast<int64_t>(channels.size()) < channelCount) {
        channels.push_back(0);
    }
}

bool ChannelsToChannelMask(const std::vector<uint32_t>& channels, uint32_t& mask, bool inOrder) {
    mask = 0;
    size_t matched = 0;
    int from = 0;
    for (uint32_t id : channels) {
        if (inOrder && from == kSpeakerMaskBits) {
            break;
        }
        int row = inOrder ? from : 0;
        while (row < kSpeakerMaskBits && kChannelIds[row] != id) {
            ++row;
        }
        if (row < kSpeakerMaskBits) {
            mask |= uint32_t{1} << row;
            ++matched;
            from = row;
        } else {
            // In order, one unmatched identifier ends the search: {101, 100} returns false with
            // only bit 1 set.
            from = kSpeakerMaskBits;
        }
    }
    return matched == channels.size();
}

} // namespace pylo
