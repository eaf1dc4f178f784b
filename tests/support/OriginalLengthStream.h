#pragma once
#include "FileBytes.h"
#include "TestFrameWriter.h"

#include <cstdint>
#include <vector>

namespace pylo::test {

// Assembles streams that carry an original-length record: Layer III frames
// whose granules are empty, so that every byte after the side information is
// ancillary data, followed by the bytes chosen for each frame. Written here
// independently of the decoder that reads them.

// The 10-byte record: 0xB4, delay (16 bits), length (32 bits), two zero
// bytes, CRC-8 (0x45, start 0xFF) over the first nine.
Bytes TestOriginalLengthRecord(uint16_t delay, uint32_t length);

// One frame shaped like `like` (version, rate, bitrate, mode) with empty
// granules, main_data_begin 0 and `ancillary` after its side information.
Bytes EmptyGranuleFrame(const TestFrameSpec& like, const Bytes& ancillary);

// As EmptyGranuleFrame, but every granule codes one spectral line (line 0,
// value 1, at `globalGain` of granule g: gains[g % gains.size()]) so that the
// frame is heard; `ancillary` follows the main data at the next byte.
Bytes ToneGranuleFrame(const TestFrameSpec& like, const std::vector<unsigned>& gains,
                       const Bytes& ancillary);

// The header fields of the frame at the start of `frame` as a frame spec.
TestFrameSpec SpecOfFrame(const Bytes& frame);

// `stream` (a stream that starts with a frame whose main_data_begin is 0,
// such as the `lame` command writes with -t) with one empty-granule frame
// holding the record put in front of it.
Bytes PrependRecordFrame(const Bytes& stream, uint16_t delay, uint32_t length);

// `frames` silent frames shaped like `like`; the first carries the record.
Bytes SilentRecordStream(const TestFrameSpec& like, int frames, uint16_t delay, uint32_t length);

} // namespace pylo::test
