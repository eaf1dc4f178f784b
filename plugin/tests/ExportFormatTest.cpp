#include "RecordingHost.h"
#include "plugin/PyloMp3Interface.h"

#include <gtest/gtest.h>

namespace pylo {
namespace {

using test::RecordingFormat;

TEST(DefaultWriteFormat, StereoAt44100FloatInThatOrder) {
    RecordingFormat format;
    PyloMp3Interface interface;
    EXPECT_EQ(interface.DispatchSelector(13, nullptr, &format), 0);
    const std::vector<std::string> expected = {"SetChannelCount(2)", "SetSampleRate(44100)",
                                               "SetSampleType(40)"};
    EXPECT_EQ(format.calls, expected);
}

} // namespace
} // namespace pylo
