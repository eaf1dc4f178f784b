#include "zorcore/ChannelLayout.h"

namespace zormediatypes {

ChannelLayout CreateMonoChannelLayout() {
    return {kFrontCenter};
}

ChannelLayout CreateStereoChannelLayout() {
    return {kFrontLeft, kFrontRight};
}

ChannelLayout CreateBroadcast51ChannelLayout() {
    return {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft, kBackRight};
}

} // namespace zormediatypes
