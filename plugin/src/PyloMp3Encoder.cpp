/*
 * Encodes interleaved float samples to MP3 and writes them to a working file that takes the
 * target's place only after a complete write. Create opens the encoder and the file, header bytes
 * may follow, WriteSamples gathers values in frameBuffer_ and hands full buffers to
 * EncodeAndWrite, and Finish drains the encoder and appends the trailer. The streams may be closed
 * between header and audio; the first encoded bytes reopen them at headerEnd_. An output that was
 * not put in place is deleted, at the latest by the destructor.
 */
#include "plugin/PyloMp3Encoder.h"

#include "VbrQuality.h"
#include "mp3senc/SurroundMp3Encoder.h"
#include "zorcore/Error.h"
#include "zorcore/StreamException.h"
#include "zorcore/StreamFlags.h"

#include <algorithm>
#include <cstring>

namespace pylo {

namespace {

constexpr uint32_t kOutputBufferSize = 4096;
constexpr uint32_t kStreamBufferSize = 1048576;
constexpr uint32_t kStreamDirectSize = 4096;

struct PatchRelease {
    void operator()(mp3senc::OriginalLengthPatch* patch) const {
        mp3senc::SurroundMp3Encoder::FreePatch(patch);
    }
};
using OwnedPatch = std::unique_ptr<mp3senc::OriginalLengthPatch, PatchRelease>;

} // namespace

PyloMp3Encoder::PyloMp3Encoder() {
    Reset();
}

PyloMp3Encoder::~PyloMp3Encoder() {
    CloseEncoder();
    if (!inPlace_)
        DiscardOutput();
    bufferedStream_.reset();
    platformStream_.reset();
    file_.reset();
}

// Returns null with errorCode 1 when the encoder refuses the settings and 2 when the output file
// cannot be set up; a zorcore::Error from the file set-up passes through as an exception instead.
// With VBR the encoder gets bitrate 0 and a mapped quality, otherwise the given bitrate and
// quality 0.
std::unique_ptr<PyloMp3WriteHandle> PyloMp3Encoder::Create(const zorcore::UString& path,
                                                           int32_t sampleRate, int32_t channels,
                                                           int32_t bitrate, bool isVbr,
                                                           int32_t compressionQuality,
                                                           int32_t& errorCode) {
    errorCode = 0;
    auto handle = std::make_unique<PyloMp3WriteHandle>();
    handle->object.reset(new PyloMp3Encoder());
    const int32_t quality = isVbr ? EncoderQualityFor(compressionQuality, channels) : 0;
    // The encoder decides first, so that a refused setting leaves any file
    // at the path as it was.
    if (!handle->object->OpenEncoder(sampleRate, channels, isVbr ? 0 : bitrate, quality)) {
        errorCode = 1;
        return nullptr;
    }
    if (!handle->object->CreateOutputFile(path)) {
        errorCode = 2;
        return nullptr;
    }
    return handle;
}

// The file is written beside the path and put in its place by Finish, so a
// failed write never costs the file that was there.
bool PyloMp3Encoder::CreateOutputFile(const zorcore::UString& path) {
    path_ = path;
    try {
        file_ = std::make_unique<zorcore::File>();
        *file_ = zorcore::File::CreateUniqueBeside(zorcore::File(path));
        OpenStreams();
        return true;
    } catch (const zorcore::Error&) {
        throw; // the framework's own errors, its contract error among them, go to the host
    } catch (const std::exception&) {
        DiscardOutput();
        return false;
    }
}

// Call this only while both streams are released. The buffered stream is built over
// *platformStream_, which must outlive it, so every place that releases them resets
// bufferedStream_ first.
void PyloMp3Encoder::OpenStreams() {
    platformStream_ =
        std::make_unique<zorcore::OPlatformByteStream>(*file_, zorcore::kStreamFlagsDefault);
    bufferedStream_ = std::make_unique<zorcore::OBufferedByteStream>(
        *platformStream_, kStreamBufferSize, kStreamDirectSize);
}

void PyloMp3Encoder::DiscardOutput() {
    bufferedStream_.reset();
    platformStream_.reset();
    // With no path in file_ no working file was created, so there is nothing to delete.
    if (!file_ || file_->FullPath().empty())
        return;
    try {
        file_->Delete();
    } catch (const std::exception&) {
        // Nothing more can be done about a file that cannot be removed.
    }
}

bool PyloMp3Encoder::OpenEncoder(int32_t sampleRate, int32_t channels, int32_t bitrate,
                                 int32_t quality) {
    if (channels == 6 && quality == 5)
        quality = 4;
    if (sampleRate < 0)
        return false; // read as unsigned it would be a rate of gigahertz
    if (mp3senc::SurroundMp3Encoder::Open(&encoder_, static_cast<uint32_t>(sampleRate),
                                          static_cast<uint32_t>(bitrate),
                                          static_cast<uint32_t>(channels), 0, quality) != 0) {
        encoder_ = nullptr;
        return false;
    }
    encoderRoom_ = 0;
    if (mp3senc::SurroundMp3Encoder::Setup(encoder_, &encoderRoom_) != 0) {
        encoder_ = nullptr; // a failed set-up has closed the handle itself
        return false;
    }
    // encoderRoom_ counts values over all channels: 2304 with 2 channels gives a frameSize_ of
    // 1152. The test for channels comes first, as it guards the modulo against zero.
    if (channels <= 0 || encoderRoom_ == 0 || encoderRoom_ % channels != 0)
        return false;
    frameSize_ = encoderRoom_ / channels;
    frameBuffer_.assign(encoderRoom_, 0.0f);
    outputBuffer_.assign(kOutputBufferSize, 0);
    originalLengthEnabled_ = mp3senc::SurroundMp3Encoder::EnableOriginalLength(encoder_, 1) == 0;
    channels_ = static_cast<uint32_t>(channels);
    return true;
}

// Accepted only before the first sample and while the streams are open; later bytes would land
// behind or inside the audio.
bool PyloMp3Encoder::WriteHeaderBytes(const uint8_t* bytes, size_t length) {
    if (sampleCount_ > 0 || !StreamsOpen())
        return false;
    try {
        WriteBytes(bytes, length);
        return true;
    } catch (const zorcore::StreamException&) {
        return false;
    }
}

void PyloMp3Encoder::WriteBytes(const uint8_t* bytes, size_t length) {
    if (!StreamsOpen())
        return;
    while (length > 0) {
        // WriteBlock is given a 32-bit count, so longer input goes out in parts of at most 1 GiB
        // instead of having its length cut.
        const auto part = static_cast<uint32_t>(std::min<size_t>(length, 0x40000000));
        bufferedStream_->WriteBlock(bytes, part);
        bytes += part;
        length -= part;
    }
}

bool PyloMp3Encoder::CloseStreams() {
    bool flushed = true;
    try {
        if (StreamsOpen()) {
            // The position has to be taken while the stream still exists: EncodeAndWrite seeks
            // back to it after reopening.
            headerEnd_ = bufferedStream_->CurPos();
            FlushStreams();
        }
    } catch (const zorcore::StreamException&) {
        flushed = false;
    }
    bufferedStream_.reset();
    platformStream_.reset();
    return flushed;
}

// The buffered stream goes first, because its flush hands the platform stream bytes that the
// second flush must cover.
void PyloMp3Encoder::FlushStreams() {
    bufferedStream_->Flush();
    platformStream_->Flush();
}

// Takes what still fits and returns that number of frames. With frameSize_ 1152, fill_ 1000 and
// 500 frames offered it takes 152; the loop in CollectAndEncode brings the other 348 after the
// buffer has been encoded.
uint32_t PyloMp3Encoder::AppendFrames(const float* values, uint32_t firstFrame,
                                      uint32_t maxFrames) {
    const uint32_t n = std::min(frameSize_ - fill_, maxFrames);
    std::copy_n(values + static_cast<size_t>(firstFrame) * channels_,
                static_cast<size_t>(n) * channels_,
                frameBuffer_.begin() + static_cast<size_t>(fill_) * channels_);
    fill_ += n;
    return n;
}

bool PyloMp3Encoder::WriteSamples(const float* values, int32_t frameCount) {
    if (frameCount <= 0)
        return true;
    try {
        // Samples that did not get into the file leave it incomplete for good.
        const bool ok = CollectAndEncode(values, static_cast<uint32_t>(frameCount));
        if (!ok)
            writeFailed_ = true;
        return ok;
    } catch (const zorcore::StreamException&) {
        writeFailed_ = true; // the bytes of this step are not in the file
        return false;
    }
}

bool PyloMp3Encoder::CollectAndEncode(const float* values, uint32_t frameCount) {
    uint32_t remaining = frameCount;
    uint32_t taken = 0;
    while (remaining > 0) {
        if (frameBuffer_.empty())
            return false;
        const uint32_t n = AppendFrames(values, taken, remaining);
        // No room even after encoding means no progress is possible; without this exit the loop
        // would never end.
        if (n == 0)
            return false;
        if (IsFrameFull() && !EncodeAndWrite())
            return false;
        remaining -= n;
        taken += n;
        // Counts sample frames, not single channel values.
        sampleCount_ += n;
    }
    return true;
}

bool PyloMp3Encoder::EncodeAndWrite() {
    if (frameBuffer_.empty())
        return false;
    const uint32_t startFill = fill_;
    uint32_t inCount = fill_ * channels_;
    uint32_t outBytes = 0;
    encoderRoom_ = 0;
    if (mp3senc::SurroundMp3Encoder::Encode(encoder_, frameBuffer_.data(), &inCount, &encoderRoom_,
                                            kOutputBufferSize, outputBuffer_.data(),
                                            &outBytes) != 0)
        return false;
    if (outBytes > kOutputBufferSize)
        return false;
    if (outBytes > 0) {
        if (!StreamsOpen()) {
            // First audio bytes: back into the file, right after the tag.
            OpenStreams();
            bufferedStream_->CurPos(headerEnd_);
        }
        // Noted once, before any audio byte is written, because the patch offset is counted from
        // here and not from the start of the file.
        if (bytesWritten_ == 0)
            audioStart_ = bufferedStream_->CurPos();
        WriteBytes(outputBuffer_.data(), outBytes);
        bytesWritten_ += outBytes;
    }
    // Nothing went in and nothing came out, so the encoder is empty. This is what ends the loop in
    // DrainAndClose.
    if (startFill == 0 && outBytes == 0) {
        finished_ = true;
        if (originalLengthEnabled_ && StreamsOpen())
            PatchOriginalLength();
    }
    fill_ = 0;
    // inCount now holds the number of values the encoder left unused. From a full buffer they are
    // the last ones, and they move to the front to open the next round: with 2 channels, 4 values
    // left make fill_ 2.
    if (inCount > 0 && inCount <= frameBuffer_.size()) {
        const uint32_t frames = inCount / channels_;
        fill_ = frames;
        std::copy(frameBuffer_.end() - inCount, frameBuffer_.end(), frameBuffer_.begin());
    }
    return true;
}

// Overwrites bytes inside the audio already written, then returns to its end so that the trailer
// lands there. With audioStart_ 500, offset 36 and bytesWritten_ 9000 it writes at 536 and goes
// back to 9500. A patch that is not available is skipped and does not fail the write.
void PyloMp3Encoder::PatchOriginalLength() {
    namespace enc = mp3senc::SurroundMp3Encoder;
    mp3senc::OriginalLengthPatch* given = nullptr;
    uint32_t offset = 0, size = 0;
    const uint8_t* bytes = nullptr;
    if (enc::GetOriginalLengthPatch(encoder_, &given) != 0 || given == nullptr)
        return;
    const OwnedPatch patch(given); // released also when a write below fails
    const bool usable = enc::PatchOffset(patch.get(), &offset) == 0 && offset != 0 &&
                        enc::PatchBytes(patch.get(), &bytes) == 0 && bytes != nullptr &&
                        enc::PatchSize(&size) == 0 && size != 0;
    if (usable) {
        bufferedStream_->CurPos(audioStart_ + offset);
        WriteBytes(bytes, size);
        bufferedStream_->CurPos(audioStart_ + bytesWritten_);
    }
}

bool PyloMp3Encoder::Finish(const uint8_t* trailerBytes, size_t length) {
    bool complete = false;
    try {
        // An earlier failed write skips the draining altogether, and the output is discarded
        // below.
        complete = !writeFailed_ && DrainAndClose(trailerBytes, length);
        // Both streams are released before the file is moved over the target.
        bufferedStream_.reset();
        platformStream_.reset();
        if (complete)
            PutInPlace();
    } catch (const zorcore::StreamException&) {
        complete = false;
    }
    if (!complete)
        DiscardOutput();
    return complete;
}

void PyloMp3Encoder::PutInPlace() {
    file_->ReplaceFile(zorcore::File(path_));
    // Set only after the replacement succeeded; from then on the destructor no longer deletes the
    // file.
    inPlace_ = true;
}

// The first round passes on a partly filled buffer, later rounds an empty one until no more bytes
// come. After a failed round the trailer is still written, but the result stays false. A null or
// empty trailer counts as written.
bool PyloMp3Encoder::DrainAndClose(const uint8_t* trailerBytes, size_t length) {
    bool drained = true;
    while (!finished_) {
        if (!EncodeAndWrite()) {
            drained = false; // a file without its last frames is no success
            break;
        }
    }
    bool trailerWritten = true;
    if (trailerBytes != nullptr && length > 0) {
        if (StreamsOpen())
            WriteBytes(trailerBytes, length);
        else
            trailerWritten = false;
    }
    if (StreamsOpen())
        FlushStreams();
    return drained && trailerWritten;
}

void PyloMp3Encoder::CloseEncoder() {
    if (encoder_ != nullptr)
        mp3senc::SurroundMp3Encoder::Close(encoder_);
    // Cleared so that a second call, such as the destructor's after Reset, closes nothing twice.
    encoder_ = nullptr;
}

// Covers the encoder and its counters; the streams, file_, writeFailed_ and inPlace_ are left as
// they are.
void PyloMp3Encoder::Reset() {
    CloseEncoder();
    channels_ = 0;
    sampleCount_ = 0;
    fill_ = 0;
    encoderRoom_ = 0;
    finished_ = false;
    originalLengthEnabled_ = false;
    audioStart_ = 0;
    bytesWritten_ = 0;
}

} // namespace pylo
