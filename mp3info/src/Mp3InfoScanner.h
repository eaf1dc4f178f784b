#pragma once
#include "mp3info/Mp3InfoParser.h"

#include "mp3sdec/VbrHeaders.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace mp3info {

class Mp3InfoScannerBase {
  public:
    // Frees the object.
    virtual void Release() = 0;
    virtual bool Scan(std::FILE* stream) = 0;
    virtual const Mp3FileInfo* GetInfo() const = 0;
    // Copies the date and version texts (40 bytes each).
    virtual void GetVersionText(char* date40, char* version40) const = 0;

  protected:
    virtual ~Mp3InfoScannerBase() = default;
};

// Stream configuration of one window of the file.
struct StreamFormat {
    int32_t firstFrameBit = -1;
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bitrate = 0;
    bool vbr = false;
};

// Finds the dominant stream configuration of `n` bytes; firstFrameBit is -1
// when there is no Layer III stream.
// A VBR header whose counts do not fit `audioBytes` (0 unknown) is passed over.
StreamFormat DetectStreamFormat(const uint8_t* bytes, size_t n, uint64_t audioBytes = 0);

// Where the audio search starts: after an ID3v2 tag read at the stream's
// current position (0 without one). The position is restored.
uint64_t Id3v2TagLength(std::FILE* stream);

class Mp3InfoScanner final : public Mp3InfoScannerBase {
  public:
    static constexpr size_t kWindowBytes = 8192;

    Mp3InfoScanner() = default;
    void Release() override { delete this; }
    bool Scan(std::FILE* stream) override;
    const Mp3FileInfo* GetInfo() const override { return &info_; }
    void GetVersionText(char* date40, char* version40) const override;

  private:
    ~Mp3InfoScanner() override = default;
    bool ScanWindow(const uint8_t* window, size_t n, uint64_t audioBytes);
    void ReadVbrHeader(const uint8_t* frame, size_t m, uint64_t audioBytes);
    void DecideMp3Pro(const uint8_t* frame, size_t m, bool& decoded);

    Mp3FileInfo info_;
    bool vbriFound_ = false;
    mp3sdec::VbriHeader vbri_;
    bool xingFound_ = false;
    mp3sdec::XingHeader xing_;
    StreamFormat format_;
    uint64_t audioBytes_ = 0;
    int32_t firstFrameBit_ = -1;
};

} // namespace mp3info
