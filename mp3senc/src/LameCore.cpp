/*
 * Feeds LAME one granule at a time and rebuilds its output: the encoded bytes land in out_, the
 * reader cuts them into core frames, and the writer lays those into the frames the caller
 * collects. Open must succeed before the other calls, because the reader and the writer exist only
 * from then on. Drain ends the stream, and EncodeGranule fails after it.
 */
#include "AncillaryBudget.h"
#include "CoreFrameReader.h"
#include "Layer3EncoderCore.h"
#include "Mp3FrameWriter.h"

#include <lame/lame.h>

#include <cmath>

namespace pylo::mp3senc {
namespace {

// Samples a Layer III decoder's synthesis adds in front of the encoder's own delay.
constexpr uint32_t kDecoderDelay = 529;
// The VBR bitrate is capped when frames also carry a payload, so that the frame
// writer always finds room for both.
constexpr int kVbrMaxKbpsWithPayload = 256;

// Returns 0 for a bitrate that the MPEG version's table lacks; in CBR, Configure then turns to
// free format and the writer picks an index per frame.
unsigned BitrateIndexFor(uint32_t rate, uint32_t bitrate) {
    const mp3core::MpegVersion version = mp3core::MpegVersionForSampleRate(rate);
    for (unsigned i = 1; i <= 14; ++i)
        if (mp3core::BitrateForIndex(version, i) == bitrate)
            return i;
    return 0;
}

class LameCore final : public Layer3EncoderCore {
  public:
    ~LameCore() override {
        if (lame_)
            lame_close(lame_);
    }

    bool Open(const CoreConfig& config) override;
    CoreInfo Info() const override;

    void SetRecordPending() override { writer_->SetRecordPending(); }
    bool RecordPending() const override { return writer_->RecordPending(); }
    uint32_t RecordOffset() const override { return writer_->RecordOffset(); }
    bool AddPayload(const uint8_t* bytes, size_t count) override {
        return writer_->AddPayload(bytes, count);
    }
    size_t PayloadPending() const override { return writer_->PayloadPending(); }

    bool EncodeGranule(const float* interleaved) override;
    bool Drain() override;
    std::deque<std::vector<uint8_t>>& Frames() override { return writer_->Ready(); }

  private:
    bool Configure(const CoreConfig& c, unsigned& coreBitrate);
    bool Take(int produced);

    lame_global_flags* lame_ = nullptr;
    CoreConfig config_;
    std::unique_ptr<CoreFrameReader> reader_;
    std::unique_ptr<Mp3FrameWriter> writer_;
    std::deque<CoreFrame> parsed_;
    std::vector<float> left_, right_;
    std::vector<unsigned char> out_;
    bool drained_ = false;
};

// coreBitrate comes back in kbps and is nonzero only in free format, where LAME's frame headers
// name no bitrate and the reader has to be told.
bool LameCore::Configure(const CoreConfig& c, unsigned& coreBitrate) {
    bool ok = lame_set_in_samplerate(lame_, c.outputRate) == 0;
    ok &= lame_set_out_samplerate(lame_, c.outputRate) == 0;
    ok &= lame_set_num_channels(lame_, c.inputChannels) == 0;
    ok &= lame_set_mode(lame_, c.outputChannels == 1 ? MONO : JOINT_STEREO) == 0;
    // -1 turns LAME's own low-pass off once the bandwidth reaches half the output rate: at 44,100
    // Hz, 22,050 gives -1 and 15,804 stays 15,804.
    const int lowpass = c.bandwidthHz < c.outputRate / 2.0f ? static_cast<int>(c.bandwidthHz) : -1;
    ok &= lame_set_lowpassfreq(lame_, lowpass) == 0;
    ok &= lame_set_bWriteVbrTag(lame_, 0) == 0;
    ok &= lame_set_error_protection(lame_, 0) == 0;
    lame_set_write_id3tag_automatic(lame_, 0);
    coreBitrate = 0;
    if (c.vbr) {
        ok &= lame_set_VBR(lame_, vbr_default) == 0;
        ok &= lame_set_VBR_quality(lame_, c.vbrLevel) == 0;
        if (c.ancillaryBitrate)
            ok &= lame_set_VBR_max_bitrate_kbps(lame_, kVbrMaxKbpsWithPayload) == 0;
    } else if (c.ancillaryBitrate || !BitrateIndexFor(c.outputRate, c.bitrate)) {
        // The audio gets what the payload leaves, in whole kbps, in free format;
        // so does a bitrate that no frame header can name (18 and 20 kbps among
        // the table's): the frame writer then picks each frame's bitrate.
        if (c.bitrate <= c.ancillaryBitrate + 8000)
            return false;
        // The test above leaves more than 8,000 bps and keeps this subtraction from wrapping below
        // zero; 128,000 with 1,000 of payload gives 127.
        coreBitrate = (c.bitrate - c.ancillaryBitrate) / 1000;
        ok &= lame_set_VBR(lame_, vbr_off) == 0;
        ok &= lame_set_free_format(lame_, 1) == 0;
        ok &= lame_set_brate(lame_, static_cast<int>(coreBitrate)) == 0;
    } else {
        ok &= lame_set_VBR(lame_, vbr_off) == 0;
        ok &= lame_set_brate(lame_, static_cast<int>(c.bitrate / 1000)) == 0;
    }
    // LAME may settle on another output rate than the one asked for. That counts as failure, since
    // the payload budget and Info's sizes derive from outputRate.
    return ok && lame_init_params(lame_) >= 0 &&
           lame_get_out_samplerate(lame_) == static_cast<int>(c.outputRate);
}

bool LameCore::Open(const CoreConfig& c) {
    if (lame_ || c.inputChannels < 1 || c.inputChannels > 2 ||
        c.outputChannels != c.inputChannels || c.outputRate == 0)
        return false;
    config_ = c;
    lame_ = lame_init();
    unsigned coreBitrate = 0;
    if (!lame_ || !Configure(c, coreBitrate))
        return false;
    FrameWriterConfig w;
    // In VBR the index stays 0. With a payload, 128,000 bps keeps its index for the output but
    // sets ownPadding, as LAME's free-format frames have other sizes.
    if (!c.vbr) {
        w.bitrateIndex = BitrateIndexFor(c.outputRate, c.bitrate);
        w.ownPadding = coreBitrate != 0;
    }
    const unsigned granules = FrameHeaderForRate(c.outputRate).Granules();
    w.payload = c.ancillaryBitrate != 0;
    w.ancillaryBudgetBits = AncillaryBudgetBits(c.ancillaryBitrate, c.outputRate, granules);
    w.leadPayload = c.leadAncillary;
    reader_ = std::make_unique<CoreFrameReader>(coreBitrate * 1000);
    writer_ = std::make_unique<Mp3FrameWriter>(w);
    left_.resize(576);
    right_.resize(576);
    out_.resize(16384);
    return true;
}

CoreInfo LameCore::Info() const {
    CoreInfo info;
    info.bandwidthHz = config_.bandwidthHz;
    const mp3core::FrameHeader header = FrameHeaderForRate(config_.outputRate);
    info.granulesPerBlock = header.Granules();
    const uint32_t samplesPerFrame = header.SamplesPerFrame();
    // LeadFrames is 0 until the writer has placed the record, so the delay can still grow: with a
    // LAME delay of 576 it is 1,105, and 2,257 once an MPEG-1 lead frame adds 1,152.
    info.leadDelay = writer_->LeadFrames() * samplesPerFrame;
    info.delay =
        static_cast<uint32_t>(lame_get_encoder_delay(lame_)) + kDecoderDelay + info.leadDelay;
    const uint32_t largest = info.granulesPerBlock == 2 ? 320000 : 160000;
    // The largest frame plus its padding byte: 72 x 2 x 320,000 / 44,100 is 1,044, so 1,045.
    info.minOutputBuffer = 72 * info.granulesPerBlock * largest / config_.outputRate + 1;
    return info;
}

bool LameCore::Take(int produced) {
    // LAME reports errors as negative counts, tested before the cast; 0 is normal while it is
    // still gathering samples.
    if (produced < 0 || !reader_->Append(out_.data(), static_cast<size_t>(produced), parsed_))
        return false;
    for (; !parsed_.empty(); parsed_.pop_front())
        if (!writer_->Push(std::move(parsed_.front())))
            return false;
    return true;
}

bool LameCore::EncodeGranule(const float* interleaved) {
    if (drained_)
        return false;
    const unsigned ch = config_.inputChannels;
    for (size_t i = 0; i < 576; ++i) {
        left_[i] = interleaved[i * ch];
        // For mono, ch - 1 is 0 and the right channel repeats the left; for stereo, sample 5 comes
        // from indices 10 and 11.
        right_[i] = interleaved[i * ch + ch - 1];
    }
    return Take(lame_encode_buffer_float(lame_, left_.data(), right_.data(), 576, out_.data(),
                                         static_cast<int>(out_.size())));
}

bool LameCore::Drain() {
    if (drained_)
        return true;
    drained_ = true;
    if (!Take(lame_encode_flush(lame_, out_.data(), static_cast<int>(out_.size()))))
        return false;
    // Finish runs first, so that held frames come out even when leftover bytes in the reader make
    // the drain fail.
    return writer_->Finish() && reader_->Empty();
}

} // namespace

std::unique_ptr<Layer3EncoderCore> CreateLameCore() {
    return std::make_unique<LameCore>();
}

} // namespace pylo::mp3senc
