/*
 * Implements the longer methods of the recording host objects. Setters of the format store the
 * value in a field and append a line of text to `calls`, so a test can check both the final state
 * and the order of calls. The chunk and channel readers serve data a test has placed in the
 * fields, refuse indexes out of range and leave no entry in the log.
 */
#include "RecordingHost.h"

#include <algorithm>
#include <cstring>

namespace pylo::test {

void RecordingFormat::SetSampleRate(int32_t hz) {
    sampleRate = hz;
    calls.push_back("SetSampleRate(" + std::to_string(hz) + ")");
}

void RecordingFormat::SetSampleType(int32_t code) {
    sampleType = code;
    calls.push_back("SetSampleType(" + std::to_string(code) + ")");
}

void RecordingFormat::SetChannelCount(int32_t count) {
    channels = count;
    calls.push_back("SetChannelCount(" + std::to_string(count) + ")");
}

uint32_t RecordingFormat::GetChannelId(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < channelIds.size() ? channelIds[index] : 0;
}

void RecordingFormat::SetChannelId(int32_t index, uint32_t id) {
    if (index >= 0) {
        // Grows the list on demand, with 0 for the ids in between: setting index 2 of an empty
        // list to 4 gives 0, 0, 4.
        if (channelIds.size() <= static_cast<size_t>(index))
            channelIds.resize(index + 1);
        channelIds[index] = id;
    }
    // A call with a negative index changes no id but is still logged.
    calls.push_back("SetChannelId(" + std::to_string(index) + "," + std::to_string(id) + ")");
}

void RecordingFormat::SetSettingsText(const char16_t* text) {
    // Copies up to the terminating zero, so `text` must not be null. The log entry leaves the text
    // out.
    settings = text;
    calls.push_back("SetSettingsText");
}

void RecordingFormat::SetMimeType(const char* type) {
    mimeType = type;
    calls.push_back("SetMimeType(" + mimeType + ")");
}

void RecordingFormat::SetFourCC(uint32_t code) {
    fourCC = code;
    calls.push_back("SetFourCC(" + std::to_string(code) + ")");
}

void RecordingFormat::Slot19(int32_t value) {
    slot19 = value;
    calls.push_back("Slot19(" + std::to_string(value) + ")");
}

bool RecordingFormat::GetChunkInfo(int32_t index, char* chunkType, uint64_t* size, uint32_t* word) {
    if (index < 0 || static_cast<size_t>(index) >= chunks.size() || chunks[index].infoFails)
        return false;
    const MetadataChunk& chunk = chunks[index];
    // A type too long for the caller's buffer is cut to leave room for the terminator; the buffer
    // must hold kChunkTypeCapacity characters.
    const size_t n = std::min<size_t>(chunk.type.size(), host::kChunkTypeCapacity - 1);
    std::memcpy(chunkType, chunk.type.data(), n);
    chunkType[n] = '\0';
    *size = chunk.declaredSize == UINT64_MAX ? chunk.bytes.size() : chunk.declaredSize;
    *word = 0;
    return true;
}

bool RecordingFormat::ReadChunk(int32_t index, void* destination, uint64_t offset, uint64_t count) {
    if (index < 0 || static_cast<size_t>(index) >= chunks.size() || chunks[index].readFails)
        return false;
    const MetadataChunk& chunk = chunks[index];
    // Compares by subtraction because offset + count could wrap. With 10 bytes, offset 8 and a
    // count of UINT64_MAX, the sum would be 7 and pass, while 10 - 8 = 2 refuses it. A read is
    // served whole or not at all.
    if (offset > chunk.bytes.size() || count > chunk.bytes.size() - offset)
        return false;
    // A read of no bytes succeeds, even at the very end, without touching `destination`.
    if (count > 0)
        std::memcpy(destination, chunk.bytes.data() + offset, count);
    return true;
}

void RecordingFormat::SetLength(int64_t frames) {
    length = frames;
    calls.push_back("SetLength(" + std::to_string(frames) + ")");
}

const void* RecordingBlock::GetChannelData(int32_t channel) {
    // An empty array is tested for by itself, since data() of an empty vector need not be null.
    // The length is not compared with frameCount, so a test must fill both to match.
    if (channel < 0 || static_cast<size_t>(channel) >= channelData.size() ||
        channelData[channel].empty())
        return nullptr;
    return channelData[channel].data();
}

} // namespace pylo::test
