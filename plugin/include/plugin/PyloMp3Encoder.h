#pragma once
#include "plugin/PyloHandle.h"
#include "zorcore/File.h"
#include "zorcore/OBufferedByteStream.h"
#include "zorcore/OPlatformByteStream.h"
#include "zorcore/UString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pylo {

namespace mp3senc {
struct SurroundMp3EncoderHandle;
}

class PyloMp3Encoder;

// What the host holds from begin-write to end-write: one pointer to a writer.
using PyloMp3WriteHandle = PyloHandle<PyloMp3Encoder>;

// Turns interleaved float sample frames into one MP3 file: the tag the write
// operations put first, the encoder's frames, the original-length record
// patched into the first frame, and the host's ID3v1 trailer.
class PyloMp3Encoder {
  public:
    // errorCode: 0 success, 1 the encoder refused the settings, 2 the output
    // file could not be made. The MP3 is written to a file of its own beside
    // the path, which replaces any file at the path only when Finish
    // succeeds; until then, and after any failure, the path is untouched.
    static std::unique_ptr<PyloMp3WriteHandle>
    Create(const zorcore::UString& path, int32_t sampleRate, int32_t channels, int32_t bitrate,
           bool isVbr, int32_t compressionQuality, int32_t& errorCode);

    ~PyloMp3Encoder();
    PyloMp3Encoder(const PyloMp3Encoder&) = delete;
    PyloMp3Encoder& operator=(const PyloMp3Encoder&) = delete;

    // The tag at the start of the file; refused once samples were accepted or
    // after the streams were closed.
    bool WriteHeaderBytes(const uint8_t* bytes, size_t length);
    // Puts everything written so far into the file. The audio will start
    // right after it.
    bool CloseStreams();
    bool WriteSamples(const float* values, int32_t frameCount);
    // Drains the encoder, patches the record, appends the trailer (may be
    // null), closes the file and puts it at the path. False when any step of
    // that failed, or when bytes were lost to an earlier failed write: the
    // path then keeps what it held before.
    bool Finish(const uint8_t* trailerBytes, size_t length);
    // Removes the file written so far (after a failed begin-write); the path
    // is left as it was.
    void DiscardOutput();

    uint32_t GetChannels() const { return channels_; }
    uint64_t GetSampleCount() const { return sampleCount_; }
    uint64_t AudioStart() const { return audioStart_; }

  private:
    PyloMp3Encoder();

    bool CreateOutputFile(const zorcore::UString& path);
    void OpenStreams();
    bool OpenEncoder(int32_t sampleRate, int32_t channels, int32_t bitrate, int32_t quality);
    bool CollectAndEncode(const float* values, uint32_t frameCount);
    bool DrainAndClose(const uint8_t* trailerBytes, size_t length);
    void PutInPlace();
    void FlushStreams();
    bool EncodeAndWrite();
    bool IsFrameFull() const { return fill_ > 0 && fill_ == frameSize_; }
    void WriteBytes(const uint8_t* bytes, size_t length);
    void PatchOriginalLength();
    void CloseEncoder();
    void Reset();
    uint32_t AppendFrames(const float* values, uint32_t firstFrame, uint32_t maxFrames);
    bool StreamsOpen() const { return bufferedStream_ != nullptr; }

    mp3senc::SurroundMp3EncoderHandle* encoder_ = nullptr;
    uint32_t encoderRoom_ = 0;
    std::vector<float> frameBuffer_;
    uint32_t frameSize_ = 0;
    uint32_t fill_ = 0;
    bool finished_ = false;
    bool originalLengthEnabled_ = false;
    uint64_t audioStart_ = 0;
    uint64_t bytesWritten_ = 0;
    uint64_t headerEnd_ = 0;
    bool writeFailed_ = false; // a write raised an error: bytes may be missing
    bool inPlace_ = false;     // the file has replaced the one at the path
    zorcore::UString path_;
    std::unique_ptr<zorcore::File> file_; // the file being written, beside the path
    std::unique_ptr<zorcore::OPlatformByteStream> platformStream_;
    std::unique_ptr<zorcore::OBufferedByteStream> bufferedStream_;
    std::vector<uint8_t> outputBuffer_;
    uint32_t channels_ = 0;
    uint64_t sampleCount_ = 0;
};

} // namespace pylo
