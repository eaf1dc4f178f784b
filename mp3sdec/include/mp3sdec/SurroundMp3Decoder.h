#pragma once
#include "mp3sdec/StreamDescription.h"

#include <cstdint>

// The decoder library's handle interface: plain C-style functions with small
// integer results around one opaque handle, owned by the caller from Open to
// Close. One handle is used by one thread at a time.
namespace mp3sdec::SurroundMp3Decoder {

struct Handle;

enum Mode : int {
    kModePlain = 0,     // mono or stereo as coded
    kModeSurround = 6,  // always six output channels
    kModeHeadphone = 10 // spatial decoding, the stream's channel count out
};

enum Result : int {
    kOk = 0,
    kNoMemory = 1,
    kPartFailed = 2, // Open: a part could not be created; Init: too many bytes or bad mode
    kStreamInfoFailed = 4,
    kInvalid = 8, // invalid handle or a fatal error (the handle is then invalid)
    kMissingMainData = 12,
    kEndOfStream = 15,
    kRequestRefused = 16
};

// The request word of DecodeFrame asking for 5.1 (honoured at 44,100 and
// 48,000 Hz in mode 6); it comes back 1 while frames are upmixed, else 0.
constexpr int32_t kRequestUpmix = 1;

// Largest priming run Init takes.
constexpr uint32_t kMaxPrimingBytes = 32768;
// Samples per channel of the largest frame, and the PCM capacity per channel
// a caller must give.
constexpr int32_t kMaxFrameSamples = 1152;

int Open(Handle** outHandle, int mode);
int Init(Handle* handle, const uint8_t* bytes, uint32_t count, uint32_t audioLength,
         int surroundPrescan, int originalLengthScan);
mp3sdec::StreamDescription* GetStreamInfo(mp3sdec::StreamDescription* out, Handle* handle);
int EnableLengthTrim(Handle* handle, int on);

// Feeds `inCount` bytes (none with null/0) and delivers at most one frame of
// interleaved float PCM. `pcmCapacity` and `*pcmCount` count samples over all
// channels; `ancillaryCapacity` bounds the ancillary bytes written. On result
// 15 (end of stream) the sample and ancillary counts are not written.
int DecodeFrame(Handle* handle, const uint8_t* in, int32_t inCount, int32_t* bytesTaken, float* pcm,
                int32_t pcmCapacity, int32_t* pcmCount, int32_t* request, int unityGain,
                int lfeAttenuation, uint8_t* ancillary, int32_t ancillaryCapacity,
                int32_t* ancillaryCount);
int SetEndOfInput(Handle* handle);
// Frees everything and sets the caller's handle to null.
int Close(Handle** handle);
// 40 bytes: the build date at byte 0 and the version at byte 20.
char* LibraryInfo(char* out40);

// What DecodeFrame met since Init or the last Restart: frames the core
// delivered, those of them it concealed (CRC or side-information error,
// missing main data) and losses of synchronisation.
struct DecodeCounters {
    uint32_t frames = 0;
    uint32_t concealed = 0;
    uint32_t syncLosses = 0;
};
// 0, or 8 for an invalid handle (the counters are then zero).
int GetDecodeCounters(Handle* handle, DecodeCounters* out);

// The original-length record Init's scan found: the encoder delay and the
// original length in samples per channel (both 0 when there is none).
// 0, or 8 for an invalid handle.
int GetOriginalLength(Handle* handle, uint32_t* delay, uint32_t* length);

// Frames at the start of the stream that carry a VBR header ("Xing", "Info"
// or VBRI) and so are never delivered as audio: 1 or 0, known after Init.
// 0, or 8 for an invalid handle (`frames` is then 0).
int GetHeaderFrames(Handle* handle, uint32_t* frames);

// Plain mode: decoding starts again inside the stream. The core is emptied
// and the next bytes fed must start at a frame header; the first frames then
// come out concealed until the reservoir has filled. The VBR header frame
// counts as dropped and the original-length record is not looked for again;
// with trimming on, the delay counts as dropped and `delivered` sample frames
// per channel as delivered, so the original length still ends the stream.
// 0; 2 outside plain mode or before Init (nothing changes); 8 invalid handle.
int Restart(Handle* handle, uint32_t delivered);

int SetSurroundDelays(Handle* handle, int msA, int msB);
uint32_t SeekPercent(Handle* handle, float percent);
int EndReached(Handle* handle);
int SurroundParameter(Handle* handle);
int SetHeadphoneMode(Handle* handle, int mode);

} // namespace mp3sdec::SurroundMp3Decoder
