#pragma once
#include "mp3sdec/StreamDescription.h"
#include "zorcore/File.h"
#include "zorcore/IPlatformByteStream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mp3sdec::SurroundMp3Decoder {
struct Handle;
}

namespace pylo {

// The reader object behind a read handle: one open file, an input stream on
// it and one decoder handle. It finds the audio data between the ID3 tags,
// primes the decoder, feeds it the compressed bytes and keeps the current
// decoded frame, from which the host's per-channel buffers are filled.
// Seeking backwards re-opens the file and decodes forwards.
class PyloMp3Decoder {
  public:
    // Open results.
    enum OpenResult { kOpened = 0, kException = 1, kNoCodec = 2, kRefused = 3 };
    // Tag region kinds.
    enum TagKind { kId3v1Trailer = 1, kId3v2Tag = 2 };

    static constexpr int32_t kPrimingBytes = 8192;
    static constexpr int32_t kCompressedBytes = 32768;
    static constexpr int32_t kSamplesPerChannel = 36864;
    static constexpr int32_t kAncillaryBytes = 4096;

    PyloMp3Decoder();
    ~PyloMp3Decoder();
    PyloMp3Decoder(const PyloMp3Decoder&) = delete;
    PyloMp3Decoder& operator=(const PyloMp3Decoder&) = delete;

    // Only called on a reset reader. `audioStart` is where the MP3 data of a
    // wave-wrapped file starts (its "data" chunk body), 0 for a plain file;
    // the reader keeps it for Reopen.
    int Open(const zorcore::File& file, uint64_t audioStart = 0);
    void Reset();
    int Reopen();

    bool DecodeFrame(int32_t* framesDecoded);
    // True when a frame with samples is in the sample buffer or the stream has ended.
    bool AdvanceDecoder();
    bool CompressedBufferAdvance();
    // Copies `count` sample frames of one channel from the current frame.
    bool CopyChannel(uint64_t start, int32_t count, int32_t channel, float* destination) const;
    void CurrentFrame(uint64_t* start, int32_t* count) const;
    // The exact count once the stream has ended, an estimate before.
    uint64_t LengthInSampleFrames() const;
    bool TagRegion(int kind, uint64_t* length, uint64_t* offset, int32_t* major,
                   int32_t* revision) const;
    bool ReadTagRegion(int kind, uint64_t offset, uint64_t count, void* destination);
    bool HasMoreInput() const;

    int32_t GetChannelCount() const;
    uint32_t GetBitrate(bool* vbr) const;
    uint32_t GetSampleRate() const;
    bool HasOriginalLength() const;
    bool IsMp3Pro() const { return mp3Pro_; }
    bool IsAtEnd() const { return atEnd_; }
    uint64_t DataLength() const { return dataEnd_ - dataStart_; }
    void BufferedInput(const uint8_t** bytes, int32_t* count) const;
    void CloseDecoder();

  private:
    int OpenCodec(int mode, const uint8_t* priming, uint32_t count, uint32_t lengthArgument);
    void PrepareBuffers();
    // File offset of the first compressed byte the codec has not taken.
    uint64_t InputPosition() const;
    uint32_t Word(int index) const { return description_.word[index]; }

    zorcore::File file_;
    uint64_t audioStart_ = 0;
    std::unique_ptr<zorcore::IPlatformByteStream> stream_;
    mp3sdec::SurroundMp3Decoder::Handle* codec_ = nullptr;
    uint64_t dataStart_ = 0;
    uint64_t dataEnd_ = 0;
    mp3sdec::StreamDescription description_;
    bool mp3Pro_ = false;
    int32_t request_ = 1;
    std::vector<uint8_t> compressed_;
    int32_t bufferCapacity_ = 0;
    int32_t bufferValid_ = 0;
    int32_t bufferConsumed_ = 0;
    uint64_t bufferPosition_ = 0;
    std::vector<float> samples_;
    int32_t sampleCapacity_ = 0;
    int32_t outputChannels_ = 0;
    uint64_t frameStart_ = 0;
    int32_t frameCount_ = 0;
    std::vector<uint8_t> ancillary_;
    int32_t ancillaryCapacity_ = 0;
    uint64_t decodedTotal_ = 0;
    bool error_ = false;
    bool atEnd_ = false;
    uint64_t id3v1Length_ = 0;
    uint64_t id3v2Length_ = 0;
    int32_t id3v2Major_ = 0;
    int32_t id3v2Revision_ = 0;
};

// True when the file at the path carries mp3PRO data; the search starts at
// `audioStart` (a wave-wrapped file's data chunk), so that chunks in front of
// the data are not scanned.
bool IsMp3ProFile(const zorcore::UString& path, uint64_t audioStart = 0);

} // namespace pylo
