#pragma once
#include <cstddef>
#include <cstdint>

namespace pylo {

// Converts count samples of one channel, read densely from source, to float
// at destination, destination + stride, ... Codes: 10 unsigned 8-bit,
// 20 signed 16-bit LE, 30 signed 24-bit LE, 40 32-bit float (copied).
// Returns false, writing nothing, for any other code.
bool ConvertSamplesToFloat(const void* source, float* destination, size_t count, size_t stride,
                           int32_t sampleType);

// True for the four codes ConvertSamplesToFloat knows.
bool IsConvertibleSampleType(int32_t sampleType);

} // namespace pylo
