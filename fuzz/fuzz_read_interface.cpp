// Opens fuzzer-made files through the module's entry point, describes them,
// reads samples at a few positions (one of them backwards) and reads the tag
// regions, with host objects of its own.
#include "plugin/PyloInterface.h"
#include "pylo/host/FileFormat.h"
#include "pylo/host/MessageSink.h"
#include "pylo/host/OpenRequest.h"
#include "pylo/host/PyloEntry.h"
#include "pylo/host/ReadRequest.h"
#include "pylo/host/RegionReadRequest.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Drops errors and warnings, because malformed files are the normal case here and only a crash or
// a trap counts as a result.
class Sink : public pylo::host::MessageSink {
  public:
    void ReportError(const char16_t*) override {}
    void ReportWarning(const char16_t*) override {}
};

// Carries the path into the open call and the reader handle out of it. The reader stays null until
// SetReader is called, so a null value afterwards means that no reader was handed over, whatever
// the status says. The sink is borrowed and must outlive this object.
class Open : public pylo::host::OpenRequest {
  public:
    Open(std::u16string path, Sink* sink) : path_(std::move(path)), sink_(sink) {}
    pylo::host::MessageSink* GetMessageSink() override { return sink_; }
    // The pointer refers to the object's own string, which is not changed after construction, so
    // it stays valid as long as the request does.
    const char16_t* GetFilePath() override { return path_.c_str(); }
    void SetReader(void* handle) override { reader = handle; }
    void SetSampleFormat(int32_t) override {}
    void SetFormatDescription(const char16_t*) override {}
    void SetBitrate(int32_t) override {}
    void* reader = nullptr;

  private:
    std::u16string path_;
    Sink* sink_;
};

// Keeps the channel count, the one answer the later reads depend on. The other setters drop their
// values and the getters return constants, so nothing else from the description influences the
// run.
class Format : public pylo::host::FileFormat {
  public:
    pylo::host::MessageSink* GetMessageSink() override { return nullptr; }
    int32_t GetSampleRate() override { return 0; }
    void SetSampleRate(int32_t) override {}
    int32_t GetSampleType() override { return 40; }
    void SetSampleType(int32_t) override {}
    int32_t GetChannelCount() override { return channels; }
    void SetChannelCount(int32_t count) override { channels = count; }
    uint32_t GetChannelId(int32_t) override { return 0; }
    void SetChannelId(int32_t, uint32_t) override {}
    const char16_t* GetSettingsText() override { return u""; }
    void SetSettingsText(const char16_t*) override {}
    void SetMimeType(const char*) override {}
    void SetFourCC(uint32_t) override {}
    void Slot19(int32_t) override {}
    void AddMetadataChunk(int32_t, int32_t, const char*, uint64_t, double) override {}
    int32_t GetChunkCount() override { return 0; }
    bool GetChunkInfo(int32_t, char*, uint64_t*, uint32_t*) override { return false; }
    bool ReadChunk(int32_t, void*, uint64_t, uint64_t) override { return false; }
    void SetLength(int64_t) override {}
    int64_t GetLength() override { return 0; }
    int32_t channels = 0;
};

// One read request with a separate buffer for each channel. Each buffer holds exactly the
// requested number of floats, so a write past the end leaves its own heap block instead of landing
// unnoticed in the next channel.
class Read : public pylo::host::ReadRequest {
  public:
    Read(uint64_t start, int32_t count, int32_t channels)
        : start_(start), count_(count),
          buffers_(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(count))) {}
    uint64_t GetStartFrame() override { return start_; }
    int32_t GetFrameCount() override { return count_; }
    float* GetChannelBuffer(int32_t channel) override {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // size_t. A channel outside the request gets null.
        if (channel < 0 || static_cast<size_t>(channel) >= buffers_.size())
            return nullptr;
        return buffers_[static_cast<size_t>(channel)].data();
    }
    void SetFramesRead(uint64_t frames) override {
        // Claiming more frames than were asked for breaks the contract and is turned into a crash
        // the fuzzer can record: with a count of 2000, 2000 passes and 2001 traps.
        if (frames > static_cast<uint64_t>(count_))
            __builtin_trap();
    }
    void SetLength(uint64_t) override {}

  private:
    uint64_t start_;
    int32_t count_;
    std::vector<std::vector<float>> buffers_;
};

class Region : public pylo::host::RegionReadRequest {
  public:
    Region(uint64_t kind, uint64_t count) : kind_(kind), bytes_(static_cast<size_t>(count)) {}
    uint64_t GetKind() override { return kind_; }
    uint64_t GetOffset() override { return 0; }
    uint64_t GetByteCount() override { return bytes_.size(); }
    void* GetBuffer() override { return bytes_.data(); }

  private:
    uint64_t kind_;
    std::vector<uint8_t> bytes_;
};

// The process id keeps parallel fuzzing processes from overwriting each other's file. Within one
// process the name stays the same, and each input replaces the last.
std::string FilePath() {
    return "/tmp/fuzz_read_interface." + std::to_string(getpid()) + ".mp3";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t plan = data[0];
    const uint8_t tagCount = data[1];
    const std::string path = FilePath();
    // The two control bytes are left out of the file, so an input of exactly two bytes tests an
    // empty one.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 2, 1, size - 2, f);
        std::fclose(f);
    } else {
        return 0;
    }
    Sink sink;
    Open open(std::u16string(path.begin(), path.end()), &sink);
    // Both conditions are needed, because every later call passes the reader on as its handle.
    if (PyloInterface(pylo::host::kSelectorOpenForRead, nullptr, &open) != 0 || !open.reader)
        return 0;
    Format format;
    PyloInterface(pylo::host::kSelectorDescribeFile, open.reader, &format);
    // The count comes from a fuzzed file, so it is limited before it sizes the buffers. Anything
    // outside 1 to 6, including the 0 that remains if no count was set, becomes 6.
    const int32_t channels = format.channels > 0 && format.channels <= 6 ? format.channels : 6;
    // Forwards, further forwards, then back to an earlier position.
    const uint64_t starts[3] = {static_cast<uint64_t>(plan & 7) * 300,
                                static_cast<uint64_t>(plan >> 3) * 1500, 17};
    for (uint64_t start : starts) {
        Read read(start, 2000, channels);
        PyloInterface(pylo::host::kSelectorReadSamples, open.reader, &read);
    }
    // The two sizes differ once the top bit is set: a tagCount of 0x85 asks for 5 trailer bytes
    // and 133 tag bytes.
    Region trailer(1, tagCount & 0x7F), tag(2, tagCount);
    PyloInterface(pylo::host::kSelectorReadTagRegion, open.reader, &trailer);
    PyloInterface(pylo::host::kSelectorReadTagRegion, open.reader, &tag);
    // The handle must not be used after this call, so closing comes after the last region read and
    // before the file is removed.
    PyloInterface(pylo::host::kSelectorCloseReader, open.reader, nullptr);
    std::remove(path.c_str());
    return 0;
}
