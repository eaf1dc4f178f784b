/*
 * Holds one audio format description as plain fields and answers the module's FileFormat calls
 * from them. A setter logs its call and stores the value, and the matching getter logs and returns
 * it, so a caller can fill fields before a module call and read them afterwards. Metadata chunks
 * sit in a list of their own, and lookups by index go through Chunk, which checks the range.
 */
#pragma once
#include "pylo/host/FileFormat.h"
#include "pylohost/HostSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pylohost {

// A metadata chunk the host holds (bytes) or was told about (size only).
struct HostChunk {
    int32_t kind = 0;
    std::string type; // GUID text
    // Size as announced to AddMetadataChunk. GetChunkInfo reports bytes.size() instead.
    uint64_t size = 0;
    double placement = 0.0;
    std::vector<uint8_t> bytes;
};

// The test host's format object: plain fields the module reads and writes.
class HostFileFormat : public WithMessageSink<pylo::host::FileFormat> {
  public:
    explicit HostFileFormat(HostSession& session) : WithMessageSink(session, "FileFormat") {}

    int32_t GetSampleRate() override;
    void SetSampleRate(int32_t hz) override;
    int32_t GetSampleType() override;
    void SetSampleType(int32_t code) override;
    int32_t GetChannelCount() override;
    void SetChannelCount(int32_t count) override;
    uint32_t GetChannelId(int32_t index) override;
    void SetChannelId(int32_t index, uint32_t id) override;
    const char16_t* GetSettingsText() override;
    void SetSettingsText(const char16_t* text) override;
    void SetMimeType(const char* mimeType) override;
    void SetFourCC(uint32_t code) override;
    void Slot19(int32_t value) override;
    void AddMetadataChunk(int32_t kind, int32_t zero, const char* chunkType, uint64_t size,
                          double placement) override;
    int32_t GetChunkCount() override;
    bool GetChunkInfo(int32_t index, char* chunkType, uint64_t* size, uint32_t* word) override;
    bool ReadChunk(int32_t index, void* destination, uint64_t offset, uint64_t count) override;
    void SetLength(int64_t frames) override;
    int64_t GetLength() override;

    int32_t sampleRate = 0;
    int32_t sampleType = 0;
    int32_t channelCount = 0;
    // Grows on demand in SetChannelId, so its length need not equal channelCount.
    std::vector<uint32_t> channelIds;
    std::u16string settingsText;
    std::string mimeType;
    uint32_t fourCC = 0;
    int32_t slot19 = 0;
    std::vector<HostChunk> chunks;
    int64_t length = 0;

  private:
    // Null when index is outside the list. The pointer holds until chunks changes.
    const HostChunk* Chunk(int32_t index) const;
};

} // namespace pylohost
