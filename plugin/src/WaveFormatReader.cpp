/*
 * Decodes the format chunk of a wave file into a WaveFormatInfo. Both constructors first set the
 * status to kNoFmtChunk, then ReadWaveFormat loads the chunk body and ParseFormat splits it into
 * fields. The encoding is settled from the basic tag, which for an extensible format is first
 * derived from the subformat identifier. A stream failure is swallowed, so callers learn the
 * outcome from the status.
 */
#include "plugin/WaveFormatReader.h"

#include "BufferField.h"
#include "ChannelMask.h"
#include "WaveSubformats.h"
#include "zorcore/IPlatformByteStream.h"
#include "zorcore/StreamException.h"

namespace pylo {
namespace {

constexpr uint64_t kMaxFmtSize = 65536;
constexpr uint64_t kWaveFormatExLength = 18;
constexpr uint64_t kExtensibleLength = 40;
constexpr uint64_t kWithBitsLength = 16;

// The first three fields are read as little numbers of 4, 2 and 2 bytes, the last eight bytes
// singly; 16 bytes are used from the given position.
zorcore::Guid ReadGuid(const ByteBuffer& body, size_t at) {
    zorcore::Guid::Tail tail{};
    for (size_t i = 0; i < tail.size(); ++i) {
        tail[i] = ReadBufferField<uint8_t>(body, at + 8 + i);
    }
    return zorcore::Guid(ReadBufferField<uint32_t>(body, at),
                         ReadBufferField<uint16_t>(body, at + 4),
                         ReadBufferField<uint16_t>(body, at + 6), tail);
}

// The basic tag that an extensible subformat stands for; B-format sets the
// encoding directly and keeps the tag.
uint32_t TagOfSubformat(const zorcore::Guid& subformat, WaveFormatInfo& info) {
    const struct {
        const zorcore::Guid& id;
        uint32_t tag;
    } basic[] = {{SubformatGuid(WaveSubformat::Pcm), kWaveTagPcm},
                 {SubformatGuid(WaveSubformat::IeeeFloat), kWaveTagFloat},
                 {SubformatGuid(WaveSubformat::ALaw), kWaveTagALaw},
                 {SubformatGuid(WaveSubformat::MuLaw), kWaveTagMuLaw},
                 {SubformatGuid(WaveSubformat::Adpcm), kWaveTagMsAdpcm}};
    for (const auto& b : basic) {
        if (subformat == b.id) {
            return b.tag;
        }
    }
    if (subformat == SubformatGuid(WaveSubformat::BFormatPcm)) {
        info.encoding = kWaveEncodingBFormatPcm;
    } else if (subformat == SubformatGuid(WaveSubformat::BFormatFloat)) {
        info.encoding = kWaveEncodingBFormatFloat;
    }
    // Reached for B-format and for unknown identifiers alike; only the encoding tells them apart.
    return kWaveTagExtensible;
}

void SetEncodingFromTag(uint32_t tag, WaveFormatInfo& info) {
    switch (tag) {
    case kWaveTagPcm:
        info.encoding = kWaveEncodingPcm;
        break;
    case kWaveTagFloat:
        info.encoding = kWaveEncodingFloat;
        break;
    case kWaveTagMsAdpcm:
        info.encoding = kWaveEncodingMsAdpcm;
        break;
    case kWaveTagImaAdpcm:
        info.encoding = kWaveEncodingImaAdpcm;
        break;
    case kWaveTagALaw:
        info.encoding = kWaveEncodingALaw;
        break;
    case kWaveTagMuLaw:
        info.encoding = kWaveEncodingMuLaw;
        break;
    case kWaveTagGsm610:
        info.encoding = kWaveEncodingGsm610;
        break;
    default:
        // Leaves the encoding alone: it is still unknown from ParseFormat, or the B-format value
        // that TagOfSubformat has just set.
        break;
    }
}

void ParseFormat(const ByteBuffer& body, WaveFormatInfo& info) {
    const uint64_t size = body.size();
    // Reset first, because a tag that is not recognised never writes the encoding.
    info.encoding = kWaveEncodingUnknown;
    info.channelIds.clear();
    info.extraBytes.clear();
    info.formatTag = ReadBufferField<uint16_t>(body, 0);
    // Taken as signed, so a stored 0xFFFF becomes -1 and the division below is skipped for it, as
    // it is for 0.
    info.channels = static_cast<int16_t>(ReadBufferField<uint16_t>(body, 2));
    info.sampleRate = ReadBufferField<uint32_t>(body, 4);
    const uint32_t blockAlign = ReadBufferField<uint16_t>(body, 12);
    // Block size per channel: 4 bytes with two channels gives 2 bytes per sample.
    info.bytesPerSample =
        info.channels > 0 ? blockAlign / static_cast<uint32_t>(info.channels) : blockAlign;
    // A body under 16 bytes ends before the bits field, so the figure comes from the block size: 2
    // bytes per sample gives 16 bits.
    info.bitsPerSample =
        size < kWithBitsLength ? 8 * info.bytesPerSample : ReadBufferField<uint16_t>(body, 14);
    info.validBits = info.bitsPerSample;

    uint32_t tag = info.formatTag;
    // The 16-byte identifier starts at offset 24, hence the minimum of 40. A shorter extensible
    // body takes the other branch and its encoding stays unknown.
    if (info.formatTag == kWaveTagExtensible && size >= kExtensibleLength) {
        info.validBits = ReadBufferField<uint16_t>(body, 18);
        const uint32_t mask = ReadBufferField<uint32_t>(body, 20);
        tag = TagOfSubformat(ReadGuid(body, 24), info);
        ChannelMaskToChannels(mask, info.channelIds, info.channels);
    } else {
        // The count of extra bytes sits at 16 and the bytes start at 18. With a count of 12 the
        // body must hold at least 30 bytes; otherwise extraBytes stays empty.
        const uint64_t extra = ReadBufferField<uint16_t>(body, 16);
        if (kWaveFormatExLength + extra <= size) {
            info.extraBytes.assign(body.begin() + kWaveFormatExLength,
                                   body.begin() + kWaveFormatExLength + extra);
        }
    }
    SetEncodingFromTag(tag, info);
    info.status = WaveFormatInfo::kRead;
}

} // namespace

void ReadWaveFormat(const zorcore::File& file, const RiffChunkEntry& entry, bool openFlag,
                    WaveFormatInfo& info) {
    try {
        zorcore::IPlatformByteStream in(file, WaveStreamFlags(openFlag));
        in.CurPos(entry.dataOffset);
        // Checked before the buffer is allocated; 65,536 bytes still pass. The limit also keeps
        // the narrowing casts below lossless.
        if (entry.size > kMaxFmtSize) {
            info.status = WaveFormatInfo::kFmtChunkTooLarge;
            return;
        }
        ByteBuffer body(static_cast<size_t>(entry.size), 0);
        in.ReadBlock(body.data(), static_cast<uint32_t>(body.size()));
        // Parsing starts only after ReadBlock has returned, so a StreamException from the read
        // leaves the record untouched.
        ParseFormat(body, info);
    } catch (const zorcore::StreamException&) {
        // Unreadable: the record keeps what it held.
    }
}

WaveFormatReader::WaveFormatReader(const zorcore::File& file, const RiffChunkReader& reader,
                                   bool openFlag) {
    // Remains the final status if no chunk is found or if reading it raises a StreamException.
    info_.status = WaveFormatInfo::kNoFmtChunk;
    const auto fmt = FindFmtChunk(reader.Chunks());
    if (fmt != reader.Chunks().end()) {
        ReadWaveFormat(file, *fmt, openFlag, info_);
    }
}

WaveFormatReader::WaveFormatReader(const zorcore::File& file, const RiffChunkEntry& entry,
                                   bool openFlag) {
    info_.status = WaveFormatInfo::kNoFmtChunk;
    ReadWaveFormat(file, entry, openFlag, info_);
}

} // namespace pylo
