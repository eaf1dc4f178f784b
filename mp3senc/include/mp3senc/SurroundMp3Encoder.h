#pragma once
#include <cstdint>

namespace pylo::mp3senc {

// Opaque encoder handle.
struct SurroundMp3EncoderHandle;

// The six words GetInfo reports.
struct EncoderInfo {
    float bandwidthHz = 0;
    uint32_t outputRate = 0;
    uint32_t totalDelay = 0; // samples per channel at the output rate, lead frame included
    uint32_t channels = 0;
    uint32_t coreOutputChannels = 0;
    uint32_t minOutputBuffer = 0; // bytes; any capacity of at least this makes progress
};

// The final original-length record and where it goes: byte offset of the record
// from the first byte the encoder gave out, its delay and length words, and the
// 10 record bytes. Made by GetOriginalLengthPatch, freed with FreePatch.
struct OriginalLengthPatch {
    uint32_t offset = 0;
    uint32_t delay = 0;
    uint32_t length = 0;
    uint8_t bytes[10] = {};
    uint8_t reserved[2] = {};
};

// The encoder library's handle interface. Results: 0 success; Open: 1 no memory,
// 2 bad arguments or no table row, 3 set-up failure (converter or spatial
// encoder); Setup: 2 the core could not be opened, 3 the spatial encoder could
// not be configured (the handle is then already closed: do not use or close it
// again); Encode and the record operations: 4 failure.
namespace SurroundMp3Encoder {

// quality 0 is CBR at `bitrate`; 1 (best) .. 5 is VBR with bitrate 0. rateMode 0
// searches the row's whole rate range, 1 its preferred range.
int Open(SurroundMp3EncoderHandle** handle, uint32_t inputRate, uint32_t bitrate, uint32_t channels,
         int rateMode, int quality);
// Opens the core; `samplesPerCall` gets the block length (interleaved values).
int Setup(SurroundMp3EncoderHandle* handle, uint32_t* samplesPerCall);
EncoderInfo* GetInfo(EncoderInfo* out, SurroundMp3EncoderHandle* handle);

// Takes up to one block of interleaved samples at full scale 1.0 (the caller's
// buffer is left as it is). On return `count` holds the values not taken and
// `wanted` the values that complete the next block. Only whole frames are written
// and never more than `capacity` bytes; frames that do not fit wait for the next
// call. A count of 0 starts and continues the flush; call with 0 until a call
// gives no bytes.
int Encode(SurroundMp3EncoderHandle* handle, const float* input, uint32_t* count, uint32_t* wanted,
           uint32_t capacity, uint8_t* output, uint32_t* produced);

// on = 1: count the input and put the record placeholder into the first frame;
// refused (4) once samples have been given.
int EnableOriginalLength(SurroundMp3EncoderHandle* handle, int on);
// After the drain: the record to write at the first frame's position plus offset.
int GetOriginalLengthPatch(SurroundMp3EncoderHandle* handle, OriginalLengthPatch** patch);
int PatchSize(uint32_t* size);
int PatchOffset(const OriginalLengthPatch* patch, uint32_t* offset);
int PatchBytes(const OriginalLengthPatch* patch, const uint8_t** bytes);
void FreePatch(OriginalLengthPatch* patch);

// An invalid or null handle is ignored.
int Close(SurroundMp3EncoderHandle* handle);

} // namespace SurroundMp3Encoder
} // namespace pylo::mp3senc
