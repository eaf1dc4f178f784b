// Opening a file for reading: the wave probe, the reader, the description
// line and the warnings for wave-wrapped and mp3PRO files.
#include "plugin/FourCC.h"
#include "plugin/PyloMp3Interface.h"
#include "plugin/RiffChunkReader.h"
#include "plugin/WaveFormatInfo.h"
#include "plugin/WaveFormatReader.h"
#include "pylo/host/MessageSink.h"
#include "zorcore/Localizer.h"
#include "zorcore/NumberText.h"

#include <memory>
#include <new>

namespace pylo {

namespace {

constexpr const char* kNotSupportedWaveWrapped =
    "$$$/PyloPlugIns/PyloMp3/DecodeNotSupportedWaveWrapped=Invalid or unsupported file.";
constexpr const char* kNotSupported =
    "$$$/PyloPlugIns/PyloMp3/DecodeNotSupported=Invalid or unsupported file.";
constexpr const char* kInitializeError =
    "$$$/PyloPlugIns/PyloMp3/DecodeInitializeError=Unable to initialize for decoding.";
constexpr const char* kConstantBitRate =
    "$$$/PyloPlugIns/PyloMp3/FormatMp3ConstantBitRate=MP3 @0 Kbps CBR";
constexpr const char* kVariableBitRate =
    "$$$/PyloPlugIns/PyloMp3/FormatMp3VariableBitRate=MP3 @0 Kbps VBR";
constexpr const char* kOriginalFileLength =
    "$$$/PyloPlugIns/PyloMp3/FormatMp3OriginalFileLengthAbbreviation=OFL";
constexpr const char* kWaveWrappedWarning =
    "$$$/PyloPlugIns/PyloMp3/WaveWrappedWarning=This Waveform Audio file contains MP3 audio data.  "
    "When saved, it will be written as an MP3 file, not in a Waveform Audio wrapper.";
constexpr const char* kMp3ProWarning =
    "$$$/PyloPlugIns/PyloMp3/Mp3ProWarning=The mp3PRO format is not supported.  The file will be "
    "processed as a standard MP3 file.";

// Decides the course of OpenForRead: kOtherWave ends it with an error, kWrappedMp3 adds a warning,
// and kNotWave goes straight to the decoder.
enum class WaveKind { kNotWave, kWrappedMp3, kOtherWave };

struct WaveProbe {
    WaveKind kind = WaveKind::kNotWave;
    // Body of the first "data" chunk of a wrapped MP3 file, where its frames
    // start; 0 when the file has none.
    uint64_t dataOffset = 0;
};

WaveProbe ProbeWave(const zorcore::File& file) {
    WaveProbe probe;
    // A missing file counts as kNotWave with offset 0, which leaves the outcome to the decoder's
    // Open.
    if (!file.Exists())
        return probe;
    const RiffChunkReader chunks(file, false);
    if (chunks.Header().formType != kWaveId)
        return probe;
    const WaveFormatReader format(file, chunks, false);
    // The tag alone decides: a PCM wave file, for instance, becomes kOtherWave and is never given
    // to the decoder.
    if (format.Format().formatTag != kWaveTagMpegLayer3) {
        probe.kind = WaveKind::kOtherWave;
        return probe;
    }
    probe.kind = WaveKind::kWrappedMp3;
    const std::vector<RiffChunkEntry> data = RiffChunkReader::FindChunks(chunks.Chunks(), kDataId);
    // With several data chunks only the first one found is used.
    if (!data.empty())
        probe.dataOffset = data.front().dataOffset;
    return probe;
}

// The warnings ask the host for its message sink again.
void Warn(host::OpenRequest& request, const char* keyedText) {
    // Without a sink the warning is dropped and opening carries on.
    if (host::MessageSink* sink = request.GetMessageSink())
        sink->ReportWarning(zorcore::Localizer::Localize(keyedText).c_str());
}

zorcore::UString Description(const PyloMp3Decoder& reader) {
    bool vbr = false;
    const int32_t bitrate = static_cast<int32_t>(reader.GetBitrate(&vbr));
    // Rounds to the nearest kbps: 191,600 becomes 192. GetBitrate has by then set vbr, which picks
    // the text below.
    const int32_t kbps = (bitrate + 500) / 1000;
    zorcore::UString text = zorcore::Localizer::Localize(vbr ? kVariableBitRate : kConstantBitRate,
                                                         {zorcore::NumberToString(kbps)});
    // A constant 192 kbps file with this property reads "MP3 192 Kbps CBR OFL" in the default
    // texts.
    if (reader.HasOriginalLength())
        text += u" " + zorcore::Localizer::Localize(kOriginalFileLength);
    return text;
}

} // namespace

// Probes for a wave wrapper, opens the decoder at the offset found, and fills the request only
// once that has succeeded. Each failure is reported and returns kFailed before any reader is
// handed over.
int32_t PyloMp3Interface::OpenForRead(host::OpenRequest* request) {
    const char16_t* path = request->GetFilePath();
    // A null path becomes an empty string, so File is never built from a null pointer.
    const zorcore::File file(path ? zorcore::UString(path) : zorcore::UString());
    const WaveProbe probe = ProbeWave(file);
    if (probe.kind == WaveKind::kOtherWave) {
        ReportError(zorcore::Localizer::Localize(kNotSupportedWaveWrapped));
        return host::kFailed;
    }
    // The nothrow form turns a failed allocation into a null pointer, which is handled below as
    // kNoCodec instead of raising an exception. The unique_ptr frees the handle on the failure
    // return.
    std::unique_ptr<ReadHandle> handle(new (std::nothrow) ReadHandle);
    if (handle)
        handle->object.reset(new (std::nothrow) PyloMp3Decoder);
    // The offset lets the decoder start at the wrapped frames; it is 0 for a plain file.
    const int opened = handle && handle->object ? handle->object->Open(file, probe.dataOffset)
                                                : static_cast<int>(PyloMp3Decoder::kNoCodec);
    if (opened != PyloMp3Decoder::kOpened) {
        // Only kRefused is reported as an unsupported file; any other code, a failed allocation
        // included, gives the initialisation text.
        ReportError(zorcore::Localizer::Localize(
            opened == PyloMp3Decoder::kRefused ? kNotSupported : kInitializeError));
        return host::kFailed;
    }
    const PyloMp3Decoder& reader = *handle->object;
    const zorcore::UString description = Description(reader);
    if (probe.kind == WaveKind::kWrappedMp3)
        Warn(*request, kWaveWrappedWarning);
    if (reader.IsMp3Pro())
        Warn(*request, kMp3ProWarning);
    // Needed only as the output argument of GetBitrate; its value is not used here.
    bool vbr = false;
    request->SetFormatDescription(description.c_str());
    request->SetBitrate(static_cast<int32_t>(reader.GetBitrate(&vbr)));
    // Ownership passes to the host here, after the last use of reader, which refers to an object
    // inside the handle. No failure return may follow, since nothing here would free the handle
    // any more.
    request->SetReader(handle.release());
    request->SetSampleFormat(host::ShortSampleType(host::kSampleFloat));
    return host::kOk;
}

} // namespace pylo
