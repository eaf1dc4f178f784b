/*
 * Reads and writes the spatial header and converts a gain index to a linear gain. WriteFrameHead
 * sends a leading bit that tells whether a header follows; ReadSpatialHeader starts after that bit
 * and takes the remaining fields in the order they were written. EncoderHeader supplies a fixed
 * short header.
 */
#include "mp3ssyntax/SpatialHeader.h"

#include "mp3ssyntax/BitSource.h"
#include "mp3ssyntax/SideInfoBitWriter.h"

#include <cmath>
#include <stdexcept>

namespace mp3s {

float GainFromIndex(int index) {
    // The formula would give about 0.62996; the constant makes index 8 equal the gain set for
    // config type 1.
    if (index == 8)
        return 0.63f;
    // Above 92 an index step counts double. The two exponents meet at 92, where both are 80 / 6.
    if (index > 92)
        return std::pow(2.0f, static_cast<float>(2 * index - 104) / 6.0f);
    return std::pow(2.0f, static_cast<float>(index - 12) / 6.0f);
}

HeaderStatus ReadSpatialHeader(BitSource& in, uint32_t sampleRate, SpatialHeader& header) {
    // Clears what an earlier read left behind, since fields absent from the data are not assigned
    // below.
    header = SpatialHeader();
    bool truncated = false;
    // A failed read yields 0 and leaves truncated set, so several reads can run before one check.
    // The check has to come before a value is judged, or data that ends early would be reported as
    // Invalid.
    auto read = [&](unsigned bits) {
        const int32_t v = in.Read(bits);
        truncated = truncated || v < 0;
        return v < 0 ? 0 : v;
    };
    header.shortHeader = read(1) != 0;
    if (header.shortHeader) {
        header.configType = 1;
        header.parametersPresent = true;
    } else {
        header.configType = read(3);
        if (truncated)
            return HeaderStatus::Truncated;
        if (header.configType != 1 && header.configType != 2)
            return HeaderStatus::Invalid;
        header.parametersPresent = read(1) != 0;
        if (truncated)
            return HeaderStatus::Truncated;
        if (!header.parametersPresent)
            return HeaderStatus::Invalid;
        if (header.configType == 2) {
            header.gainIndexPresent = read(1) != 0;
            if (header.gainIndexPresent)
                header.gainIndex = read(7);
        }
    }
    header.downmixGain = header.configType == 2 ? GainFromIndex(header.gainIndex) : 0.63f;
    header.extension = read(1) != 0;
    if (header.extension) {
        // The count includes entry 0, which is not sent, so the 3 bits stand for 2 to 9 entries.
        // The limit is tested before the loop because the loop indexes entries by this count.
        header.entryCount = read(3) + 2;
        if (truncated)
            return HeaderStatus::Truncated;
        if (header.entryCount > kMaxSpatialEntries)
            return HeaderStatus::Invalid;
        for (int i = 1; i < header.entryCount; ++i) {
            SpatialEntry& e = header.entries[static_cast<size_t>(i)];
            e.id = read(6);
            e.extension = true;
            if (i != header.entryCount - 1)
                e.sizeFlag = read(1) != 0;
            if (e.sizeFlag)
                e.sizeWidth = read(4) + 1;
        }
    }
    if (truncated)
        return HeaderStatus::Truncated;
    if (sampleRate != 44100 && sampleRate != 48000)
        return HeaderStatus::Invalid;
    return HeaderStatus::Valid;
}

void WriteFrameHead(SideInfoBitWriter& out, const SpatialHeader* header) {
    if (!header) {
        out.Write(1, 1);
        return;
    }
    const SpatialHeader& h = *header;
    // Checked before the first bit goes out. A header without extension must have exactly one
    // entry and one with it at least two, so entryCount - 2 below cannot go under 0.
    if (h.entryCount < 1 || h.entryCount > kMaxSpatialEntries || (h.entryCount > 1) != h.extension)
        throw std::invalid_argument("entry list outside the syntax");
    out.Write(0, 1);
    out.Write(h.shortHeader ? 1 : 0, 1);
    if (!h.shortHeader) {
        out.Write(static_cast<uint32_t>(h.configType), 3);
        out.Write(h.parametersPresent ? 1 : 0, 1);
        if (h.configType == 2) {
            out.Write(h.gainIndexPresent ? 1 : 0, 1);
            if (h.gainIndexPresent)
                out.Write(static_cast<uint32_t>(h.gainIndex), 7);
        }
    }
    out.Write(h.extension ? 1 : 0, 1);
    if (!h.extension)
        return;
    out.Write(static_cast<uint32_t>(h.entryCount - 2), 3);
    for (int i = 1; i < h.entryCount; ++i) {
        const SpatialEntry& e = h.entries[static_cast<size_t>(i)];
        out.Write(static_cast<uint32_t>(e.id), 6);
        if (i == h.entryCount - 1)
            continue;
        out.Write(e.sizeFlag ? 1 : 0, 1);
        if (e.sizeFlag) {
            if (e.sizeWidth < 1 || e.sizeWidth > 16)
                throw std::invalid_argument("size width outside 1..16");
            out.Write(static_cast<uint32_t>(e.sizeWidth - 1), 4);
        }
    }
}

SpatialHeader EncoderHeader() {
    SpatialHeader h;
    h.shortHeader = true;
    h.configType = 1;
    h.parametersPresent = true;
    h.extension = true;
    h.entryCount = 2;
    h.entries[1] = SpatialEntry{3, false, true, 0};
    return h;
}

} // namespace mp3s
