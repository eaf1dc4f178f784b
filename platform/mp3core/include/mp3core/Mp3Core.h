#pragma once
#include <cstddef>
#include <cstdint>

// Layer III decoder core (MPEG-1, MPEG-2 and MPEG-2.5) behind a plain handle.
// All operations return the status words of CoreStatus.h unless noted.
//
// Input is fed in arbitrary chunks; each decode call delivers at most one
// frame as interleaved 32-bit float PCM at full scale 1.0 (1,152 or 576
// samples per channel), together with the previous frame's ancillary bytes.
// Damaged frames (status::kCrcError, status::kMainDataMissing) are still
// delivered, concealed.

namespace pylo::mp3core {

struct Mp3Core;
using Mp3CoreHandle = Mp3Core*;

// Words of Mp3CoreFrameInfo.
enum Mp3CoreInfoWord : unsigned {
    kInfoVersion = 0,         // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
    kInfoLayer = 1,           // 3
    kInfoBitrate = 2,         // of the last frame in bits per second, 0 before the first
    kInfoSampleRate = 3,      // Hz
    kInfoSamplesPerFrame = 4, // per channel
    kInfoMode = 5,            // channel mode of the header
    kInfoChannels = 6,        // 1 or 2
    kInfoFrames = 7,          // frames delivered since the last reset
    kInfoWords = 8
};

// Largest PCM output of one frame in bytes (1,152 samples, two channels).
constexpr uint32_t kMp3CoreMaxFrameBytes = 1152 * 2 * 4;

uint32_t Mp3CoreCreate(Mp3CoreHandle* out);
// Destroys a handle; status::kInvalidHandle for an invalid one (nothing is
// freed then).
uint32_t Mp3CoreDestroy(Mp3CoreHandle core);
// Clears the input, the reservoir, the ancillary reader, the concealment and
// the filterbank state; the next frame is searched afresh.
uint32_t Mp3CoreReset(Mp3CoreHandle core);
// Copies as many bytes as the input buffer has room for; `taken` receives the count.
uint32_t Mp3CoreFeed(Mp3CoreHandle core, const uint8_t* bytes, size_t count, size_t* taken);
uint32_t Mp3CoreSetEndOfInput(Mp3CoreHandle core);
// True once end of input was set and everything fed has been decoded.
bool Mp3CoreEndReached(Mp3CoreHandle core);

struct Mp3CoreDecodeArgs {
    float* pcm = nullptr;          // interleaved output
    uint32_t pcmCapacityBytes = 0; // at least one frame (kMp3CoreMaxFrameBytes is always enough)
    uint32_t pcmBytes = 0;         // out: bytes written
    uint8_t* ancillary = nullptr;  // out: the previous frame's ancillary bytes (may be null)
    uint32_t ancillaryCapacity = 0;
    uint32_t ancillaryCount = 0; // out
    bool lengthRequest = false;  // look for the original-length record
    uint32_t* delay = nullptr;   // out while the record scan runs
    uint32_t* length = nullptr;
};

// Decodes at most one frame. Statuses (namespace status): kOk frame;
// kCrcError / kMainDataMissing concealed frame; kSyncSearched more input
// needed to find a frame; kSyncLost synchronisation lost; kSyncNeedData more
// input needed for the current frame; kSyncEof end of data; kBufferTooSmall
// output buffer too small (nothing consumed).
uint32_t Mp3CoreDecode(Mp3CoreHandle core, Mp3CoreDecodeArgs& args);

uint32_t Mp3CoreFrameInfo(Mp3CoreHandle core, uint32_t info[kInfoWords]);

// Every whole byte still buffered in the reservoir after the last frame's main data.
uint32_t Mp3CoreFetchAncillary(Mp3CoreHandle core, uint8_t* out, size_t capacity, size_t* count);
// 1 valid 0xB4 record, 0 valid 0xB0 record, -1 none.
uint32_t Mp3CoreOriginalLengthType(Mp3CoreHandle core, int32_t* type);

} // namespace pylo::mp3core
