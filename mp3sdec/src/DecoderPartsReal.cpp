// The decoder handle's parts: the Layer III core, the stream information and
// the spatial decoder behind the small interfaces the handle uses.
#include "DecoderParts.h"

#include "SpatialDecoder.h"

#include <algorithm>

namespace mp3sdec {

namespace {

namespace core = pylo::mp3core;

// Owns the core handle until either Destroy or the destructor releases it; a null `h_` marks it as
// released. Destroy exists beside the destructor because only it can report a failed teardown to
// the caller.
class CoreAdapter : public CorePart {
  public:
    explicit CoreAdapter(core::Mp3CoreHandle h) : h_(h) {}
    ~CoreAdapter() override {
        if (h_)
            core::Mp3CoreDestroy(h_);
    }
    // The handle is cleared even when the core reports a failure, so the destructor that follows
    // does not release it a second time.
    bool Destroy() override {
        const uint32_t status = core::Mp3CoreDestroy(h_);
        h_ = nullptr;
        return status == 0;
    }
    void Reset() override { core::Mp3CoreReset(h_); }
    uint32_t Feed(const uint8_t* bytes, int32_t count, int32_t* taken) override {
        // Starting from 0 leaves `*taken` at 0 when the core refuses the input without writing a
        // count. A negative `count` is raised to 0 first, since converting -1 to size_t would give
        // a huge size.
        size_t n = 0;
        const uint32_t status =
            core::Mp3CoreFeed(h_, bytes, static_cast<size_t>(std::max(count, 0)), &n);
        *taken = static_cast<int32_t>(n);
        return status;
    }
    uint32_t SetEndOfInput() override { return core::Mp3CoreSetEndOfInput(h_); }
    bool EndReached() const override { return core::Mp3CoreEndReached(h_); }
    uint32_t Decode(core::Mp3CoreDecodeArgs& args) override {
        return core::Mp3CoreDecode(h_, args);
    }
    uint32_t LastBitrate() const override { return Info(core::kInfoBitrate); }
    uint32_t LastChannels() const override { return Info(core::kInfoChannels); }
    void FetchAncillary(uint8_t* out, int32_t capacity, int32_t* count) override {
        size_t n = 0;
        core::Mp3CoreFetchAncillary(h_, out, static_cast<size_t>(std::max(capacity, 0)), &n);
        *count = static_cast<int32_t>(n);
    }

  private:
    // Fetches the whole info array for one word. The zeroed array means that a word the core does
    // not write reads as 0.
    uint32_t Info(unsigned word) const {
        uint32_t info[core::kInfoWords] = {};
        core::Mp3CoreFrameInfo(h_, info);
        return info[word];
    }
    core::Mp3CoreHandle h_;
};

class StreamInfoAdapter : public StreamInfoPart {
  public:
    explicit StreamInfoAdapter(Mp3StreamInfoHandle* h) : h_(h) {}
    ~StreamInfoAdapter() override {
        if (h_)
            Mp3StreamInfoDestroy(h_);
    }
    bool Destroy() override {
        const uint32_t status = Mp3StreamInfoDestroy(h_);
        h_ = nullptr;
        return status == 0;
    }
    // Copies the parsed block into the adapter, so the pointer from Info stays valid until the
    // adapter dies, though the next successful Parse overwrites what it points to. After a failed
    // parse `block_` may still hold older values, but `parsed_` hides them.
    bool Parse(const uint8_t* bytes, uint32_t size, uint32_t streamLength) override {
        parsed_ = Mp3StreamInfoParse(h_, bytes, size, streamLength) == 1;
        const Mp3StreamInfoBlock* b = parsed_ ? Mp3StreamInfoGetInfo(h_) : nullptr;
        // Assigns and returns in one step: a parse that yields no block also counts as failed.
        if (!b)
            return parsed_ = false;
        block_ = *b;
        return true;
    }
    const Mp3StreamInfoBlock* Info() const override { return parsed_ ? &block_ : nullptr; }
    int32_t FirstFrameBitOffset() const override {
        // The handle only gives the base type, and the offset is read from the concrete
        // Mp3StreamInfo. A null handle or another implementation makes the cast null and the
        // result -1.
        const auto* info = dynamic_cast<const Mp3StreamInfo*>(Mp3StreamInfoFromHandle(h_));
        return parsed_ && info ? info->FirstFrameBitOffset() : -1;
    }
    uint32_t SeekPercent(float percent) override { return Mp3StreamInfoSeekPercent(h_, percent); }

  private:
    Mp3StreamInfoHandle* h_;
    Mp3StreamInfoBlock block_;
    bool parsed_ = false;
};

// Holds the decoder by unique_ptr, so it needs no destructor of its own: whatever `d_` still owns
// is deleted with the adapter. Apart from Destroy, the methods dereference `d_` unchecked and rely
// on MakeSpatial never wrapping a null decoder.
class SpatialAdapter : public SpatialPart {
  public:
    explicit SpatialAdapter(std::unique_ptr<SpatialDecoder> d) : d_(std::move(d)) {}
    bool Destroy() override { return SpatialDecoder::Destroy(d_) == 0; }
    int FindSurroundFrame(const uint8_t* bytes, int32_t count) override {
        // No output buffer is given here; only the return value of the search is passed on.
        return d_->FindSurroundFrame(bytes, static_cast<size_t>(std::max(count, 0)), nullptr, 0,
                                     nullptr);
    }
    int Configure(uint32_t sampleRate, uint32_t channels) override {
        return d_->Configure(sampleRate, channels);
    }
    SpatialDecoderInfo Info() const override { return d_->GetInfo(); }
    int SetDelays(int msA, int msB) override {
        return d_->SetDelays(static_cast<uint32_t>(msA), static_cast<uint32_t>(msB));
    }
    int DecodeFrame(const float* in, int32_t inSamples, const uint8_t* ancillary,
                    int32_t ancillaryCount, float* out, int32_t outCapacity, int32_t* outCount,
                    int outputType, int unityGain, int lfeAttenuation, uint8_t* ancillaryOut,
                    int32_t ancillaryOutCapacity, int32_t* ancillaryOutCount) override {
        size_t count = 0;
        // This count goes in as well as out: the decoder receives the caller's
        // `*ancillaryOutCount`, so it must be set before the call. A negative value, such as -3,
        // goes in as 0.
        size_t ancOut = static_cast<size_t>(std::max(*ancillaryOutCount, 0));
        const int r =
            d_->DecodeFrame(in, static_cast<size_t>(std::max(inSamples, 0)), ancillary,
                            static_cast<size_t>(std::max(ancillaryCount, 0)), out,
                            static_cast<size_t>(std::max(outCapacity, 0)), &count, outputType,
                            unityGain != 0, lfeAttenuation != 0, ancillaryOut,
                            static_cast<size_t>(std::max(ancillaryOutCapacity, 0)), &ancOut);
        *outCount = static_cast<int32_t>(count);
        *ancillaryOutCount = static_cast<int32_t>(ancOut);
        return r;
    }

  private:
    std::unique_ptr<SpatialDecoder> d_;
};

} // namespace

std::unique_ptr<CorePart> RealDecoderParts::MakeCore() {
    core::Mp3CoreHandle h = nullptr;
    // A zero status with a null handle is treated as a failure too, so an adapter always starts
    // with a usable handle.
    if (core::Mp3CoreCreate(&h) != 0 || !h)
        return nullptr;
    return std::make_unique<CoreAdapter>(h);
}

std::unique_ptr<StreamInfoPart> RealDecoderParts::MakeStreamInfo() {
    Mp3StreamInfoHandle* h = nullptr;
    if (Mp3StreamInfoCreate(&h) != 0 || !h)
        return nullptr;
    return std::make_unique<StreamInfoAdapter>(h);
}

std::unique_ptr<SpatialPart> RealDecoderParts::MakeSpatial(int maxChannels) {
    std::unique_ptr<SpatialDecoder> d;
    if (SpatialDecoder::Create(d, static_cast<uint32_t>(maxChannels)) != 0 || !d)
        return nullptr;
    return std::make_unique<SpatialAdapter>(std::move(d));
}

} // namespace mp3sdec
