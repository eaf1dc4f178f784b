#pragma once
#include "mp3core/FrameSynchroniser.h"

#include <cstdint>

namespace pylo::mp3core {

// 32-bit status words of the frame layer and the decoder core. The top two
// bits give the class: 00 success, 01 information, 10 warning, 11 error.
namespace status {
constexpr uint32_t kOk = 0x00000000u;
constexpr uint32_t kBadParameter = 0xC0000001u;
constexpr uint32_t kNoMemory = 0xC0000002u;
constexpr uint32_t kInvalidHandle = 0xC0000003u;
constexpr uint32_t kIoGeneric = 0x80010001u;
constexpr uint32_t kIoOpen = 0x80010002u;
constexpr uint32_t kIoClose = 0x80010003u;
constexpr uint32_t kIoRead = 0x80010004u;
constexpr uint32_t kCrcError = 0x41010001u;
constexpr uint32_t kMainDataMissing = 0x41010002u;
constexpr uint32_t kDecoderGeneric = 0xC1010001u;
constexpr uint32_t kWrongLayer = 0xC1010002u;
constexpr uint32_t kBufferTooSmall = 0xC1010003u;
constexpr uint32_t kSyncSearched = 0x81010001u;
constexpr uint32_t kSyncLost = 0x81010002u;
constexpr uint32_t kSyncNeedData = 0x81010003u;
constexpr uint32_t kSyncEof = 0x81010004u;
} // namespace status

inline unsigned StatusClass(uint32_t word) {
    return word >> 30;
}
inline bool IsFatal(uint32_t word) {
    return StatusClass(word) == 3;
}
// Classes 00 and 01: a frame was delivered.
inline bool IsFrameStatus(uint32_t word) {
    return StatusClass(word) <= 1;
}

// The diagnostic text of a status word ("(Mp3Ssc) unknown SSC" for others).
const char* StatusText(uint32_t word);

// The usual mapping of a synchroniser event to a status word: Frame -> 0,
// NeedData -> sync searched, Lost -> sync lost, FrameIncomplete -> sync need
// data, EndOfData -> sync eof. Users with other rules map events themselves.
uint32_t StatusForSyncEvent(SyncEvent event);

} // namespace pylo::mp3core
