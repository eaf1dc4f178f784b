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
    // file could not be made. Nothing is left on disk after a failure, and a
    // file already at the path is touched only once the encoder is set up.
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
    // null) and closes the file. False when any step of that failed.
    bool Finish(const uint8_t* trailerBytes, size_t length);
    // Removes the output file (after a failed begin-write).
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
    zorcore::UString path_;
    std::unique_ptr<zorcore::File> file_;
    std::unique_ptr<zorcore::OPlatformByteStream> platformStream_;
    std::unique_ptr<zorcore::OBufferedByteStream> bufferedStream_;
    std::vector<uint8_t> outputBuffer_;
    uint32_t channels_ = 0;
    uint64_t sampleCount_ = 0;
};

} // namespace pylo
