#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pylo::test {

// Test-side VBRI header: placed at byte 36 of the first frame.
struct VbriFields {
    uint32_t version = 1;
    uint32_t delay = 576;
    uint32_t quality = 75;
    uint32_t bytes = 0;
    uint32_t frames = 0;
    uint32_t scale = 1;
    uint32_t entrySize = 2;
    uint32_t framesPerEntry = 1;
    std::vector<uint32_t> entries; // byte counts of each table step, before scaling
};
std::vector<uint8_t> VbriHeaderBytes(const VbriFields& f);

// Test-side Xing header: "Xing" (or another tag), flags, counts, table, quality.
struct XingFields {
    const char* tag = "Xing";
    bool hasFrames = true;
    bool hasBytes = true;
    bool hasTable = true;
    bool hasQuality = false;
    uint32_t frames = 0;
    uint32_t bytes = 0;
    uint8_t table[100] = {};
    uint32_t quality = 0;
};
std::vector<uint8_t> XingHeaderBytes(const XingFields& f);

// Writes `header` into `frame` at byte `offset`, growing nothing: the caller
// sized the frame.
void PlaceBytes(std::vector<uint8_t>& frame, size_t offset, const std::vector<uint8_t>& header);

} // namespace pylo::test
