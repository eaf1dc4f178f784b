#pragma once
#include "pylo/host/HostRequest.h"

#include <cstdint>

namespace pylo::host {

// The host's description of an audio file: format, settings text, length and
// metadata chunks. Slots 10-12, 16, 18 and 20 are the host's own.
class FileFormat : public HostRequest {
  public:
    virtual int32_t GetSampleRate() = 0;                       // slot 2
    virtual void SetSampleRate(int32_t hz) = 0;                // slot 3
    virtual int32_t GetSampleType() = 0;                       // slot 4: 10, 20, 30, 40
    virtual void SetSampleType(int32_t code) = 0;              // slot 5
    virtual int32_t GetChannelCount() = 0;                     // slot 6
    virtual void SetChannelCount(int32_t count) = 0;           // slot 7
    virtual uint32_t GetChannelId(int32_t index) = 0;          // slot 8
    virtual void SetChannelId(int32_t index, uint32_t id) = 0; // slot 9
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual const char16_t* GetSettingsText() = 0;          // slot 13
    virtual void SetSettingsText(const char16_t* text) = 0; // slot 14
    virtual void SetMimeType(const char* mimeType) = 0;     // slot 15
    virtual void Reserved16() {}
    virtual void SetFourCC(uint32_t code) = 0; // slot 17
    virtual void Reserved18() {}
    virtual void Slot19(int32_t value) = 0; // slot 19
    virtual void Reserved20() {}
    virtual void AddMetadataChunk(int32_t kind, int32_t zero, const char* chunkType, uint64_t size,
                                  double placement) = 0; // slot 21
    virtual int32_t GetChunkCount() = 0;                 // slot 22
    // chunkType receives the chunk's GUID text; it has room for 256 characters.
    virtual bool GetChunkInfo(int32_t index, char* chunkType, uint64_t* size,
                              uint32_t* word) = 0; // slot 23
    virtual bool ReadChunk(int32_t index, void* destination, uint64_t offset,
                           uint64_t count) = 0; // slot 24
    virtual void SetLength(int64_t frames) = 0; // slot 25
    virtual int64_t GetLength() = 0;            // slot 26
};

// Room that GetChunkInfo's chunk type buffer has, terminator included.
constexpr int kChunkTypeCapacity = 256;

} // namespace pylo::host
