#pragma once
#include "zorcore/Export.h"

#include <cstdint>
#include <vector>

namespace zormediatypes {

// The host's channel descriptions: one number per speaker position.
using ChannelId = uint32_t;
using ChannelLayout = std::vector<ChannelId>;

enum : ChannelId {
    kUnknownChannel = 0,
    kFrontLeft = 100,
    kFrontRight = 101,
    kFrontCenter = 102,
    kLowFrequency = 103,
    kBackLeft = 104,
    kBackRight = 105,
    kBackCenter = 106,
    kFrontLeftOfCenter = 107,
    kFrontRightOfCenter = 108,
    kSideLeft = 109,
    kSideRight = 110,
    kTopCenter = 111,
    kTopFrontLeft = 112,
    kTopFrontRight = 113,
    kTopFrontCenter = 114,
    kTopBackLeft = 115,
    kTopBackRight = 116,
    kTopBackCenter = 117,
};

// The standard layouts: mono is the centre channel; 5.1 is left, right,
// centre, low frequency, left surround, right surround.
ZOR_API ChannelLayout CreateMonoChannelLayout();
ZOR_API ChannelLayout CreateStereoChannelLayout();
ZOR_API ChannelLayout CreateBroadcast51ChannelLayout();

} // namespace zormediatypes
