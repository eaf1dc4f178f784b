#pragma once
#include <array>
#include <cstdint>

namespace mp3s {

class BitSource;
class SideInfoBitWriter;

constexpr int kMaxSpatialEntries = 8;
constexpr int kDefaultGainIndex = 13;
constexpr float kDefaultDownmixGain = 0.63f;

// One entry of the header's list: entry 0 is always the base entry (id 1, no
// size field); the others are extension entries.
struct SpatialEntry {
    int id = 0;
    bool sizeFlag = false;
    bool extension = false;
    int sizeWidth = 0; // bits of the entry's size field, 1..16, when sizeFlag
};

// The header that follows a keep flag of 0 at the start of the payload.
struct SpatialHeader {
    bool shortHeader = false;
    int configType = 0;
    bool parametersPresent = false;
    bool gainIndexPresent = false;
    int gainIndex = kDefaultGainIndex;
    bool extension = false;
    int entryCount = 1;
    std::array<SpatialEntry, kMaxSpatialEntries> entries{};
    float downmixGain = kDefaultDownmixGain;

    SpatialHeader() { entries[0] = SpatialEntry{1, false, false, 0}; }
};

// The downmix gain of a configuration-type-2 header's gain index.
float GainFromIndex(int index);

enum class HeaderStatus { Valid, Invalid, Truncated };

// Reads the header fields after the keep flag into `header` (what was read is
// kept even when the header turns out invalid). Invalid: a configuration type
// other than 1 or 2, parameters-present 0, an extra-entry count announcing
// more entries than the list holds, or a rate other than 44,100 or 48,000 Hz.
HeaderStatus ReadSpatialHeader(BitSource& in, uint32_t sampleRate, SpatialHeader& header);

// The frame head: keep flag 1 when `header` is null, else keep flag 0 and the
// header. Entry ids must fit 6 bits, size widths 1..16, 1 to 8 entries.
void WriteFrameHead(SideInfoBitWriter& out, const SpatialHeader* header);

// The header the spatial encoder sends: short form, the base entry and one
// extension entry of id 3 (the coherence data) without a size field.
SpatialHeader EncoderHeader();

} // namespace mp3s
