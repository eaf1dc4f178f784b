/*
 * Implements the format object as logged reads and writes of its fields. Calls are logged before
 * their arguments are checked, so refused calls appear in the log too. Null texts are stored as
 * empty ones, and chunk reads are checked against the bytes held, not against the announced size.
 */
#include "pylohost/HostFileFormat.h"

#include <algorithm>
#include <cstring>

namespace pylohost {

int32_t HostFileFormat::GetSampleRate() {
    Log("GetSampleRate");
    return sampleRate;
}

void HostFileFormat::SetSampleRate(int32_t hz) {
    Log("SetSampleRate", {Arg(hz)});
    sampleRate = hz;
}

int32_t HostFileFormat::GetSampleType() {
    Log("GetSampleType");
    return sampleType;
}

void HostFileFormat::SetSampleType(int32_t code) {
    Log("SetSampleType", {Arg(code)});
    sampleType = code;
}

int32_t HostFileFormat::GetChannelCount() {
    Log("GetChannelCount");
    return channelCount;
}

void HostFileFormat::SetChannelCount(int32_t count) {
    Log("SetChannelCount", {Arg(count)});
    channelCount = count;
}

uint32_t HostFileFormat::GetChannelId(int32_t index) {
    Log("GetChannelId", {Arg(index)});
    const bool known = index >= 0 && static_cast<size_t>(index) < channelIds.size();
    // An index without an entry yields 0, the same value that fills gaps in SetChannelId.
    return known ? channelIds[static_cast<size_t>(index)] : 0;
}

void HostFileFormat::SetChannelId(int32_t index, uint32_t id) {
    Log("SetChannelId", {Arg(index), Arg(id)});
    // Indexes outside 0 to 63 are logged but ignored, which bounds how far a call can grow the
    // list.
    if (index < 0 || index >= 64)
        return;
    if (channelIds.size() <= static_cast<size_t>(index))
        channelIds.resize(static_cast<size_t>(index) + 1, 0);
    channelIds[static_cast<size_t>(index)] = id;
}

const char16_t* HostFileFormat::GetSettingsText() {
    Log("GetSettingsText");
    // The pointer goes stale once settingsText changes, for example through SetSettingsText.
    return settingsText.c_str();
}

void HostFileFormat::SetSettingsText(const char16_t* text) {
    Log("SetSettingsText", {Arg(text)});
    settingsText = text ? text : u"";
}

void HostFileFormat::SetMimeType(const char* type) {
    Log("SetMimeType", {Arg(type)});
    mimeType = type ? type : "";
}

void HostFileFormat::SetFourCC(uint32_t code) {
    Log("SetFourCC", {Arg(code)});
    fourCC = code;
}

void HostFileFormat::Slot19(int32_t value) {
    Log("Slot19", {Arg(value)});
    slot19 = value;
}

void HostFileFormat::AddMetadataChunk(int32_t kind, int32_t zero, const char* chunkType,
                                      uint64_t size, double placement) {
    // Arg takes a signed value, so a size of 2^63 or more is logged as a negative number.
    Log("AddMetadataChunk", {Arg(kind), Arg(zero), Arg(chunkType), Arg(static_cast<int64_t>(size)),
                             std::to_string(placement)});
    // Only the announced size is kept, with no bytes. GetChunkInfo therefore reports 0 for such a
    // chunk until someone fills bytes.
    chunks.push_back({kind, chunkType ? chunkType : "", size, placement, {}});
}

int32_t HostFileFormat::GetChunkCount() {
    Log("GetChunkCount");
    return static_cast<int32_t>(chunks.size());
}

const HostChunk* HostFileFormat::Chunk(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= chunks.size())
        return nullptr;
    return &chunks[static_cast<size_t>(index)];
}

// The chunkType buffer must have room for kChunkTypeCapacity characters. On false, no output is
// written.
bool HostFileFormat::GetChunkInfo(int32_t index, char* chunkType, uint64_t* size, uint32_t* word) {
    Log("GetChunkInfo", {Arg(index)});
    const HostChunk* chunk = Chunk(index);
    if (!chunk || !chunkType || !size)
        return false;
    // One place is kept for the terminator; a longer type text is cut.
    const size_t n = std::min(chunk->type.size(), size_t{pylo::host::kChunkTypeCapacity - 1});
    std::memcpy(chunkType, chunk->type.data(), n);
    chunkType[n] = '\0';
    *size = chunk->bytes.size();
    if (word)
        *word = 0;
    return true;
}

bool HostFileFormat::ReadChunk(int32_t index, void* destination, uint64_t offset, uint64_t count) {
    Log("ReadChunk",
        {Arg(index), Arg(static_cast<int64_t>(offset)), Arg(static_cast<int64_t>(count))});
    const HostChunk* chunk = Chunk(index);
    // The offset is tested first so that the subtraction cannot wrap, and offset + count is
    // avoided because it could overflow. With 10 bytes and offset 4, a count of 6 passes and 7 is
    // refused.
    if (!chunk || !destination || offset > chunk->bytes.size() ||
        count > chunk->bytes.size() - offset)
        return false;
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (count != 0)
        std::memcpy(destination, chunk->bytes.data() + offset, count);
    return true;
}

void HostFileFormat::SetLength(int64_t frames) {
    Log("SetLength", {Arg(frames)});
    length = frames;
}

int64_t HostFileFormat::GetLength() {
    Log("GetLength");
    return length;
}

} // namespace pylohost
