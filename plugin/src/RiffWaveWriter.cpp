/*
 * Writes a RIFF wave file whose sizes become known only as it grows. Open writes the header and
 * can reserve room for a ds64 chunk; after that come WriteFormat and further chunks, each framed
 * by BeginChunk and EndChunk, and Close ends the file. Size fields start as 0 and are patched
 * later, a chunk's by EndChunk and the file's by Finalize. If the file reaches 4 GiB and room was
 * reserved, Finalize turns it into RF64 by overwriting the reserved chunk.
 */
#include "plugin/RiffWaveWriter.h"

#include "BufferField.h"
#include "ChannelMask.h"
#include "WaveSubformats.h"
#include "plugin/FourCC.h"
#include "plugin/RiffChunkReader.h"
#include "zorcore/ChannelLayout.h"

#include <stdexcept>
#include <string>

namespace pylo {
namespace {

constexpr uint32_t kBufferSize = 32768;
constexpr uint32_t kBufferDirectSize = 4096;
constexpr uint64_t k32BitLimit = uint64_t{1} << 32;
constexpr uint32_t kSizeUnknown32 = 0xFFFFFFFF;
// These 28 characters are exactly kDs64BodySize, so the ds64 chunk replaces the filler without
// moving what follows. A change in length would break that.
constexpr char kReservedText[] = "reserved for RF64 ds64 chunk";
constexpr uint32_t kDs64BodySize = 28;
constexpr size_t kPlainHeadLength = 18;
constexpr size_t kExtensibleHeadLength = 40;
// The bytes the extensible head adds to the plain one: 40 - 18.
constexpr uint16_t kExtensibleExtraLength = 22;

// Sizes of 4 GiB or more become 0xFFFFFFFF, instead of wrapping to a small, believable number.
uint32_t Clip32(uint64_t size) {
    return size >= k32BitLimit ? kSizeUnknown32 : static_cast<uint32_t>(size);
}

void WriteBuffer(zorcore::OByteStream& out, const ByteBuffer& bytes) {
    out.WriteBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

struct FormatChoice {
    uint16_t basicTag;
    WaveSubformat subformat;
};

FormatChoice ChooseFormat(WaveSampleEncoding encoding) {
    switch (encoding) {
    case kWaveEncodingFloat:
        return {kWaveTagFloat, WaveSubformat::IeeeFloat};
    case kWaveEncodingBFormatPcm:
        return {kWaveTagPcm, WaveSubformat::BFormatPcm};
    case kWaveEncodingBFormatFloat:
        return {kWaveTagFloat, WaveSubformat::BFormatFloat};
    default:
        return {kWaveTagPcm, WaveSubformat::Pcm}; // other codings are written as PCM
    }
}

// Writes 16 bytes in fields of 4, 2, 2 and 8 single bytes; from offset 24 they end exactly at the
// 40-byte extensible head.
void PutGuid(ByteBuffer& body, size_t at, const zorcore::Guid& id) {
    uint32_t d1 = 0;
    uint16_t d2 = 0;
    uint16_t d3 = 0;
    zorcore::Guid::Tail d4{};
    id.GuidToComponents(d1, d2, d3, d4);
    WriteBufferField<uint32_t>(body, at, d1);
    WriteBufferField<uint16_t>(body, at + 4, d2);
    WriteBufferField<uint16_t>(body, at + 6, d3);
    for (size_t i = 0; i < d4.size(); ++i) {
        WriteBufferField<uint8_t>(body, at + 8 + i, d4[i]);
    }
}

ByteBuffer FormatBody(const WaveFormatInfo& format) {
    const FormatChoice choice = ChooseFormat(format.encoding);
    uint32_t mask = 0;
    const bool matched = ChannelsToChannelMask(format.channelIds, mask, true);
    const bool bFormat = choice.subformat == WaveSubformat::BFormatPcm ||
                         choice.subformat == WaveSubformat::BFormatFloat;
    // B-format goes extensible even without a matching speaker mask, because only the subformat
    // GUID tells it from ordinary PCM or float. Plain stereo and mono layouts keep the short form.
    const bool extensible = (matched || bFormat) &&
                            format.channelIds != zormediatypes::CreateStereoChannelLayout() &&
                            format.channelIds != zormediatypes::CreateMonoChannelLayout();
    const size_t head = extensible ? kExtensibleHeadLength : kPlainHeadLength;
    const size_t extra = format.extraBytes.size();
    const uint32_t channels = static_cast<uint32_t>(format.channels);
    const uint32_t blockAlign = format.bytesPerSample * channels;

    ByteBuffer body(head + extra, 0);
    WriteBufferField<uint16_t>(body, 0, extensible ? kWaveTagExtensible : choice.basicTag);
    WriteBufferField<uint16_t>(body, 2, static_cast<uint16_t>(channels));
    WriteBufferField<uint32_t>(body, 4, format.sampleRate);
    // Bytes per second: 6 channels of 3 bytes make a block of 18, and at 48000 Hz that gives
    // 864000.
    WriteBufferField<uint32_t>(body, 8, blockAlign * format.sampleRate);
    WriteBufferField<uint16_t>(body, 12, static_cast<uint16_t>(blockAlign));
    WriteBufferField<uint16_t>(body, 14, static_cast<uint16_t>(format.bitsPerSample));
    // Counts the bytes after this field, so the extensible part's 22 are added to the caller's
    // extra bytes.
    WriteBufferField<uint16_t>(
        body, 16, static_cast<uint16_t>(extensible ? extra + kExtensibleExtraLength : extra));
    if (extensible) {
        WriteBufferField<uint16_t>(body, 18, static_cast<uint16_t>(format.validBits));
        WriteBufferField<uint32_t>(body, 20, mask);
        PutGuid(body, 24, SubformatGuid(choice.subformat));
    }
    std::copy(format.extraBytes.begin(), format.extraBytes.end(), body.begin() + head);
    return body;
}

} // namespace

// After an earlier Close there is no stream left and this only resets. Otherwise the file is
// finished with a sample count of 0, so call Close to pass the real one.
RiffWaveWriter::~RiffWaveWriter() {
    try {
        Close(0);
    } catch (...) {
        // A destructor cannot report; Close releases the streams either way.
    }
}

void RiffWaveWriter::Open(const zorcore::File& file, uint32_t formType, bool reserveDs64,
                          bool openFlag) {
    // Drops earlier streams without patching sizes, so a file still open needs its Close first.
    Reset();
    // An existing file is emptied, so that no bytes of it outlive the new one.
    file.Create(true);
    fileStream_ = std::make_unique<zorcore::OPlatformByteStream>(file, WaveStreamFlags(openFlag));
    bufferedStream_ = std::make_unique<zorcore::OBufferedByteStream>(*fileStream_, kBufferSize,
                                                                     kBufferDirectSize);
    WriteU32(kRiffId);
    riffSizePos_ = bufferedStream_->CurPos();
    WriteU32(0);
    WriteU32(formType);
    if (reserveDs64) {
        reserveDs64_ = true;
        const uint64_t start = BeginChunk(kJunkId);
        // Position 12, the start of the filler's header rather than its body, because the ds64
        // chunk replaces both.
        ds64Pos_ = start;
        bufferedStream_->WriteBlock(kReservedText, sizeof kReservedText - 1);
        EndChunk(start, 0);
    }
}

zorcore::OByteStream& RiffWaveWriter::Stream() {
    if (!bufferedStream_) {
        throw std::logic_error("RiffWaveWriter: no file is open");
    }
    return *bufferedStream_;
}

void RiffWaveWriter::WriteU32(uint32_t value) {
    ByteBuffer bytes(4);
    WriteBufferField<uint32_t>(bytes, 0, value);
    WriteBuffer(Stream(), bytes);
}

// Returns the position of the chunk header, which EndChunk needs to find the size field. Only one
// id is remembered, so a chunk has to be ended before the next begins.
uint64_t RiffWaveWriter::BeginChunk(uint32_t id) {
    const uint64_t start = Stream().CurPos();
    currentChunkId_ = id;
    WriteU32(id);
    WriteU32(0);
    return start;
}

// An end of 0 means the current write position. For a start of 48 and an end of 71 the size is 15,
// written at 52; the stream is then put back at 71.
void RiffWaveWriter::EndChunk(uint64_t start, uint64_t end) {
    zorcore::OByteStream& out = Stream();
    if (end == 0) {
        end = out.CurPos();
    }
    const uint64_t size = end - start - 8;
    if (currentChunkId_ == kDataId) {
        dataSize_ = size;
    }
    out.CurPos(start + 4);
    WriteU32(Clip32(size));
    out.CurPos(end);
    // Chunks start at even positions, so an odd body gets a pad byte that its size does not count:
    // after the 15 bytes above, the next header lands at 72.
    if (size % 2 != 0) {
        out.WriteByte(0);
    }
}

void RiffWaveWriter::WriteFormat(const WaveFormatInfo& format) {
    const ByteBuffer body = FormatBody(format);
    const uint64_t start = BeginChunk(kFmtId);
    WriteBuffer(Stream(), body);
    EndChunk(start, 0);
}

// The buffer is flushed and released before Finalize, which patches the file stream directly. A
// failure still releases both streams and then reaches the caller.
void RiffWaveWriter::Close(uint64_t sampleCount) {
    try {
        if (bufferedStream_) {
            bufferedStream_->Flush();
            bufferedStream_.reset();
            if (fileStream_) {
                Finalize(sampleCount);
            }
        }
    } catch (...) {
        Reset();
        throw;
    }
    Reset();
}

void RiffWaveWriter::Finalize(uint64_t sampleCount) {
    if (!fileStream_) {
        return;
    }
    // Called on its own, the buffered bytes go first and the write position
    // is kept, so that later chunk bodies land where they belong.
    uint64_t resumeAt = fileStream_->CurPos();
    if (bufferedStream_) {
        bufferedStream_->Flush();
        resumeAt = bufferedStream_->CurPos();
    }
    zorcore::OByteStream& out = *fileStream_;
    const uint64_t length = out.Length();
    // The RIFF size leaves out the id and the size field itself: a file of 1044 bytes stores 1036.
    const uint64_t riffSize = length >= 8 ? length - 8 : length;
    ByteBuffer field(4);
    WriteBufferField<uint32_t>(field, 0, Clip32(riffSize));
    out.CurPos(riffSizePos_);
    WriteBuffer(out, field);
    // Without reserved room the file stays RIFF at any length, since a ds64 chunk would overwrite
    // real chunks.
    if (reserveDs64_ && (riffSize >= k32BitLimit || dataSize_ >= k32BitLimit)) {
        WriteBufferField<uint32_t>(field, 0, kRf64Id);
        out.CurPos(0);
        WriteBuffer(out, field);
        // Header and body make 36 bytes, the length of the filler chunk. Counted from the body,
        // the sizes sit at 0 and 8 and the table count at 24, where RiffChunkReader reads them.
        ByteBuffer ds64(8 + kDs64BodySize, 0);
        WriteBufferField<uint32_t>(ds64, 0, kDs64Id);
        WriteBufferField<uint32_t>(ds64, 4, kDs64BodySize);
        WriteBufferField<uint64_t>(ds64, 8, riffSize);
        WriteBufferField<uint64_t>(ds64, 16, dataSize_);
        WriteBufferField<uint64_t>(ds64, 24, sampleCount);
        WriteBufferField<uint32_t>(ds64, 32, 0); // no table
        out.CurPos(ds64Pos_);
        WriteBuffer(out, ds64);
    }
    out.CurPos(resumeAt);
}

void RiffWaveWriter::Reset() {
    // The buffered stream was built on *fileStream_, so it has to go first.
    bufferedStream_.reset();
    fileStream_.reset();
    riffSizePos_ = 0;
    reserveDs64_ = false;
    currentChunkId_ = 0;
    dataSize_ = 0;
    ds64Pos_ = 0;
}

} // namespace pylo
