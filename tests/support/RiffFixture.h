#pragma once
#include "FileBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pylo::test {

// Builds RIFF/RF64 files byte by byte for the wave reader tests, including
// the malformed ones: wrong sizes, odd pad bytes, ds64 tables.
class RiffFixture {
  public:
    explicit RiffFixture(const std::string& headerId = "RIFF", const std::string& form = "WAVE");

    // A chunk with its true size, and a zero pad byte after an odd body.
    RiffFixture& Chunk(const std::string& id, const Bytes& body);
    // A chunk whose size field says declaredSize, followed by padBytes.
    RiffFixture& ChunkClaiming(const std::string& id, uint32_t declaredSize, const Bytes& body,
                               const Bytes& padBytes = {});
    struct Ds64Entry {
        std::string id;
        uint64_t size;
    };
    // A ds64 chunk; sizeOverride replaces the 28 + 12 n of its size field, and
    // countOverride the table length field.
    RiffFixture& Ds64(uint64_t riffSize, uint64_t dataSize, uint64_t sampleCount,
                      const std::vector<Ds64Entry>& table = {}, int64_t sizeOverride = -1,
                      int64_t countOverride = -1);
    RiffFixture& Raw(const Bytes& bytes);

    // The file; the RIFF size field is the length - 8 unless one is given.
    Bytes Build() const;
    Bytes Build(uint32_t riffSizeField) const;

  private:
    std::string headerId_;
    std::string form_;
    Bytes body_;
};

// Little-endian pieces.
void PutLe(Bytes& out, uint64_t value, int bytes);
uint64_t GetLe(const Bytes& in, size_t at, int bytes);

// Bodies of "fmt " chunks.
Bytes FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign,
              uint16_t bitsPerSample);
Bytes FmtExBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign,
                uint16_t bitsPerSample, const Bytes& extra);
// WAVEFORMATEXTENSIBLE with the subformat given as "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
Bytes FmtExtensibleBody(uint16_t channels, uint32_t rate, uint16_t bitsPerSample,
                        uint16_t validBits, uint32_t mask, const std::string& subformat);

} // namespace pylo::test
