/*
 * Stands in for the host in tests, with public fields that a test sets beforehand and inspects
 * afterwards. Each request or block object owns a RecordingFormat and hands out its address, so
 * what the module sets through GetFormat ends up in that object's `format`. Messages take the same
 * route: GetMessageSink returns `format.sink`, which is null until the test points it at a
 * RecordingSink.
 */
#pragma once
#include "pylo/host/FormatNegotiation.h"
#include "pylo/host/SampleBlock.h"
#include "pylo/host/WriteEndRequest.h"
#include "pylo/host/WriteStartRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pylo::test {

// Host objects for the module's unit tests: plain values behind the host's
// interfaces, and a log of the calls in the order they came.
class RecordingSink : public host::MessageSink {
  public:
    // Stores a copy of the text, so the caller's buffer may go away after the call; `text` must
    // not be null.
    void ReportError(const char16_t* text) override { errors.emplace_back(text); }
    void ReportWarning(const char16_t* text) override { warnings.emplace_back(text); }

    std::vector<std::u16string> errors;
    std::vector<std::u16string> warnings;
};

// A chunk for RecordingFormat to serve. The two flags make GetChunkInfo and ReadChunk fail
// independently, so a test can let the query succeed and the read after it fail. A `declaredSize`
// unlike the real size makes the chunk claim more or fewer bytes than ReadChunk will give.
struct MetadataChunk {
    std::string type;
    std::vector<uint8_t> bytes;
    bool infoFails = false;
    bool readFails = false;
    uint64_t declaredSize = UINT64_MAX; // the size GetChunkInfo reports; bytes.size() when left
};

// Getters return the fields directly, so a test can preset a value without leaving an entry in
// `calls`.
class RecordingFormat : public host::FileFormat {
  public:
    host::MessageSink* GetMessageSink() override { return sink; }
    int32_t GetSampleRate() override { return sampleRate; }
    void SetSampleRate(int32_t hz) override;
    int32_t GetSampleType() override { return sampleType; }
    void SetSampleType(int32_t code) override;
    int32_t GetChannelCount() override { return channels; }
    void SetChannelCount(int32_t count) override;
    uint32_t GetChannelId(int32_t index) override;
    void SetChannelId(int32_t index, uint32_t id) override;
    // The pointer leads into `settings` and holds only until that string is next changed.
    const char16_t* GetSettingsText() override { return settings.c_str(); }
    void SetSettingsText(const char16_t* text) override;
    void SetMimeType(const char* type) override;
    void SetFourCC(uint32_t code) override;
    void Slot19(int32_t value) override;
    // Added chunks are dropped: they reach neither `chunks` nor `calls`, so GetChunkCount reports
    // just what the test put in.
    void AddMetadataChunk(int32_t, int32_t, const char*, uint64_t, double) override {}
    int32_t GetChunkCount() override { return static_cast<int32_t>(chunks.size()); }
    bool GetChunkInfo(int32_t index, char* chunkType, uint64_t* size, uint32_t* word) override;
    bool ReadChunk(int32_t index, void* destination, uint64_t offset, uint64_t count) override;
    void SetLength(int64_t frames) override;
    int64_t GetLength() override { return length; }

    // Borrowed, not owned; the sink has to outlive the calls made through this format.
    host::MessageSink* sink = nullptr;
    int32_t sampleRate = 44100;
    int32_t sampleType = 40;
    int32_t channels = 2;
    // Independent of `channels`: it starts empty though the count is 2, and SetChannelCount does
    // not resize it. An id not yet set reads as 0.
    std::vector<uint32_t> channelIds;
    std::u16string settings;
    std::string mimeType;
    uint32_t fourCC = 0;
    int32_t slot19 = 0;
    int64_t length = 0;
    std::vector<MetadataChunk> chunks;
    std::vector<std::string> calls; // setters only, as "Name(value)"
};

// Keeps the last value given to each setter; a repeated call overwrites it. Only calls on `format`
// are logged, so the order between these setters and the format's cannot be seen.
class RecordingNegotiation : public host::FormatNegotiation {
  public:
    host::MessageSink* GetMessageSink() override { return format.sink; }
    host::FileFormat* GetFormat() override { return &format; }
    int32_t GetAdjustPolicy() override { return policy; }
    void SetEstimatedSize(int64_t bytes) override { estimate = bytes; }
    void Slot6(int32_t value) override { slot6 = value; }
    void Slot8(int32_t value) override { slot8 = value; }
    void SetFormatDescription(const char16_t* text) override { description = text; }

    RecordingFormat format;
    // The answer GetAdjustPolicy gives unless the test chooses another before the call.
    int32_t policy = 2;
    // Starts at -1 so that an estimate of 0 can be told from none given.
    int64_t estimate = -1;
    int32_t slot6 = 0;
    int32_t slot8 = 0;
    std::u16string description;
};

// Supplies the path and format for a write and keeps the handle passed to SetWriter, which a test
// can then hand on to later calls.
class RecordingWriteStart : public host::WriteStartRequest {
  public:
    host::MessageSink* GetMessageSink() override { return format.sink; }
    const char16_t* GetFilePath() override { return path.c_str(); }
    host::FileFormat* GetFormat() override { return &format; }
    void Slot5(int32_t value) override { slot5 = value; }
    void SetFormatDescription(const char16_t* text) override { description = text; }
    void SetWriter(void* handle) override { writer = handle; }

    RecordingFormat format;
    std::u16string path;
    int32_t slot5 = 0;
    std::u16string description;
    // Kept as a bare pointer that nothing here frees; null means that no writer was set.
    void* writer = nullptr;
};

// One block of samples, one array per channel, in the format's sample type.
class RecordingBlock : public host::SampleBlock {
  public:
    host::MessageSink* GetMessageSink() override { return format.sink; }
    uint64_t GetPosition() override { return position; }
    uint64_t GetFrameCount() override { return frameCount; }
    const void* GetChannelData(int32_t channel) override;
    host::FileFormat* GetFormat() override { return &format; }

    // Each block has a format of its own, so a test that changes the rate, type or channels
    // elsewhere must set them here too.
    RecordingFormat format;
    uint64_t position = 0;
    uint64_t frameCount = 0;
    std::vector<std::vector<uint8_t>> channelData; // an empty array reads as missing
};

// Takes no results of its own: what the module changes at the end of a write shows up in `format`,
// for instance in `length` and `calls`.
class RecordingWriteEnd : public host::WriteEndRequest {
  public:
    host::MessageSink* GetMessageSink() override { return format.sink; }
    bool Slot2() override { return flag; }
    host::FileFormat* GetFormat() override { return &format; }

    RecordingFormat format;
    // What Slot2 returns; a test sets it before the call.
    bool flag = false;
};

} // namespace pylo::test
