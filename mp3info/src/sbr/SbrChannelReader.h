#pragma once
#include "sbr/SbrFrameData.h"

#include "pylo/bits/BitReader.h"

namespace mp3info {

// Channel data of one element. Each returns false when the data is rejected;
// the caller then treats the frame's SBR data as unusable.
bool SbrReadSingleChannel(pylo::bits::BitReader& reader, SbrFrameData& channel);
bool SbrReadChannelPair(pylo::bits::BitReader& reader, SbrFrameData& first, SbrFrameData& second);
// The first two bits of a single-channel element, read before any header.
void SbrSkipChannel(pylo::bits::BitReader& reader, SbrFrameData& channel);

bool SbrReadEnvelope(pylo::bits::BitReader& reader, SbrFrameData& channel, bool balance);
void SbrReadNoise(pylo::bits::BitReader& reader, SbrFrameData& channel, bool balance);
bool SbrReadSlotGroups(pylo::bits::BitReader& reader, SbrFrameData& channel);
void SbrSkipExtendedData(pylo::bits::BitReader& reader);

} // namespace mp3info
