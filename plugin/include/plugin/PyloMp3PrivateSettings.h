#pragma once
#include "zorcore/UString.h"

#include <cstdint>

namespace pylo {

// The export settings of one MP3 file: a CBR bitrate or a VBR quality. A
// plain value; numbers are taken over from a settings text unchecked.
class PyloMp3PrivateSettings {
  public:
    static constexpr int32_t kDefaultBitsPerSecond = 192000;
    static constexpr int32_t kDefaultCompressionType = 0; // 0 CBR, otherwise VBR
    static constexpr int32_t kDefaultCompressionQuality = 4;

    // The settings keys.
    static const zorcore::UString& BitsPerSecondKey();
    static const zorcore::UString& CompressionTypeKey();
    static const zorcore::UString& CompressionQualityKey();

    int32_t GetBitsPerSecond() const { return bitsPerSecond_; }
    void SetBitsPerSecond(int32_t value) { bitsPerSecond_ = value; }
    int32_t GetCompressionType() const { return compressionType_; }
    void SetCompressionType(int32_t value) { compressionType_ = value; }
    int32_t GetCompressionQuality() const { return compressionQuality_; }
    void SetCompressionQuality(int32_t value) { compressionQuality_ = value; }

    // "BitsPerSecond:0:192000;CompressionQuality:0:4;CompressionType:0:0;" for the defaults.
    zorcore::UString ToString() const;
    // Resets to the defaults, then takes each key found among the number
    // entries of the text. Always true.
    bool FromString(const zorcore::UString& text);

  private:
    int32_t bitsPerSecond_ = kDefaultBitsPerSecond;
    int32_t compressionType_ = kDefaultCompressionType;
    int32_t compressionQuality_ = kDefaultCompressionQuality;
};

} // namespace pylo
