#pragma once
// Reads surround frames back the way the decoder does: its frame search
// (sync, length, CRC-12), its header handling and its parameter parser; the
// coherence block, which the decoder skips, is read with the syntax
// library's pair-block and PCM readers.
#include "SpatialDecoder.h"
#include "SpatialParameterParser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pylo::mp3senc::test {

struct ReadBackValues {
    std::array<std::array<std::array<int, 25>, 5>, 2> level{};
    std::array<std::array<int, 25>, 2> coherence{};
    std::array<std::array<int, 6>, 2> enable{};
};

class SideInfoReadBack {
  public:
    SideInfoReadBack(uint32_t sampleRate, int bands);

    // One whole surround frame; an empty string when it reads back, else
    // what failed.
    std::string Read(const uint8_t* frame, size_t count, ReadBackValues& out);

  private:
    uint32_t sampleRate_;
    int bands_;
    std::unique_ptr<mp3sdec::SpatialDecoder> decoder_;
    mp3sdec::SpatialParameterParser parser_;
};

} // namespace pylo::mp3senc::test
