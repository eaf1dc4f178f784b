/*
 * Converts packed integer or float samples to 32-bit floats with full scale 1.0. The sample type
 * selects a reader for one sample, and ConvertEach writes the results stride floats apart, so one
 * channel of an interleaved buffer can be filled. An unknown type returns false and leaves the
 * destination untouched.
 */
#include "plugin/ConvertSamplesToFloat.h"

#include <cstring>

namespace pylo {

namespace {

constexpr int32_t kUnsigned8 = 10;
constexpr int32_t kSigned16 = 20;
constexpr int32_t kSigned24 = 30;
constexpr int32_t kFloat32 = 40;

// Reads sample i of the dense source as a double in full scale 1.0.
template <typename Read>
void ConvertEach(float* destination, size_t count, size_t stride, Read read) {
    for (size_t i = 0; i < count; ++i)
        destination[i * stride] = static_cast<float>(read(i));
}

} // namespace

// Must accept the same types as the switch in ConvertSamplesToFloat.
bool IsConvertibleSampleType(int32_t sampleType) {
    return sampleType == kUnsigned8 || sampleType == kSigned16 || sampleType == kSigned24 ||
           sampleType == kFloat32;
}

bool ConvertSamplesToFloat(const void* source, float* destination, size_t count, size_t stride,
                           int32_t sampleType) {
    const auto* bytes = static_cast<const uint8_t*>(source);
    switch (sampleType) {
    case kUnsigned8:
        // Unsigned bytes are centred on 128: 0 gives -1.0, 128 gives 0 and 255 gives 0.9921875.
        ConvertEach(destination, count, stride,
                    [&](size_t i) { return (static_cast<int>(bytes[i]) - 128) * 0.0078125; });
        return true;
    case kSigned16:
        ConvertEach(destination, count, stride, [&](size_t i) {
            // The cast brings back the sign: bytes 00 80 form 0x8000, which becomes -32768 and
            // scales to -1.0.
            const auto v = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            return v * 0.000030517578125;
        });
        return true;
    case kSigned24:
        ConvertEach(destination, count, stride, [&](size_t i) {
            const uint8_t* p = bytes + 3 * i;
            int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Extends the 24-bit sign by hand: 0x800000 becomes -8388608, which scales to -1.0.
            if (v & 0x800000)
                v -= 0x1000000;
            return v * 0.00000011920928955078125;
        });
        return true;
    case kFloat32:
        ConvertEach(destination, count, stride, [&](size_t i) {
            float v;
            // Copied bytewise because the source need not be aligned for float. Values beyond full
            // scale pass through unclipped.
            std::memcpy(&v, bytes + 4 * i, sizeof v);
            return static_cast<double>(v);
        });
        return true;
    default:
        return false;
    }
}

} // namespace pylo
