/*
 * Turns a frame at a known bit position into its header, CRC result, side information and
 * main-data limits. It returns false only when the header is bad or the frame is not wholly in the
 * data; CRC and side-information failures are reported in the layout for the caller to judge.
 */
#include "mp3core/FrameReader.h"

#include "FrameCrc.h"
#include "mp3core/FrameSynchroniser.h"

namespace pylo::mp3core {

bool ReadFrameLayout(const uint8_t* data, size_t sizeBits, size_t frameBitPos, bool checkCrc,
                     FrameLayout& out) {
    out = FrameLayout{};
    if (frameBitPos + 32 > sizeBits ||
        !DecodeFrameHeader(PeekBits32(data, sizeBits, frameBitPos), out.header))
        return false;
    const FrameHeader& h = out.header;
    if (sizeBits - frameBitPos < h.FrameBits())
        return false;
    const uint8_t* frame = data + frameBitPos / 8;
    const size_t offset = frameBitPos % 8;
    if (h.protectedByCrc && checkCrc) {
        out.crcChecked = true;
        out.crcOk = FrameCrcMatches(frame, offset, h);
    }
    // The reader starts at the frame's first byte, so its positions include the offset of 0 to 7
    // bits.
    bits::BitReader reader(frame, (offset + h.FrameBits() + 7) / 8);
    reader.Seek(offset + 32 + (h.protectedByCrc ? 16 : 0));
    out.sideInfoOk = ReadSideInfo(reader, h, out.side);
    out.mainDataBitPos = frameBitPos + h.MainDataOffsetBytes() * 8;
    out.frameEndBitPos = frameBitPos + h.FrameBits();
    return true;
}

} // namespace pylo::mp3core
