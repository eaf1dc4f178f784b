/*
 * Drives a decoder handle over an input until end of data, a fatal status or the call limit. Each
 * pass asks for a frame first and feeds input only when the core reports that it needs some.
 * Frames with PCM go to the sink, and the statuses met on the way are counted in the summary.
 */
#include "mp3core/DecodeToEnd.h"

#include "mp3core/CoreStatus.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pylo::mp3core {

CoreBufferInput::CoreBufferInput(const uint8_t* data, size_t size, size_t pieceBytes)
    : data_(data), size_(size) {
    // With a piece size of 0 the function stays empty, and Available then offers everything that
    // is left.
    if (pieceBytes > 0)
        pieceSize_ = [pieceBytes](size_t) { return pieceBytes; };
}

CoreBufferInput::CoreBufferInput(const uint8_t* data, size_t size, PieceSize pieceSize)
    : data_(data), size_(size), pieceSize_(std::move(pieceSize)) {}

size_t CoreBufferInput::Available() const {
    const size_t left = size_ - fed_;
    // The piece function receives the number of Consume calls so far, so sizes can vary by
    // request. A result of 0 means all the rest, which keeps 0 free to signal the end of the
    // input.
    const size_t piece = pieceSize_ ? pieceSize_(requests_) : 0;
    return piece > 0 ? std::min(piece, left) : left;
}

void CoreBufferInput::Consume(size_t count) {
    // Clamped so that fed_ cannot pass size_ and the subtraction in Available cannot wrap.
    fed_ += std::min(count, size_ - fed_);
    ++requests_;
}

namespace {

bool WantsInput(uint32_t word) {
    return word == status::kSyncSearched || word == status::kSyncNeedData;
}

void Feed(Mp3CoreHandle core, CoreInput& input) {
    size_t taken = 0;
    Mp3CoreFeed(core, input.Bytes(), input.Available(), &taken);
    // Only the bytes the core took are consumed; the others are offered again at the next request.
    input.Consume(taken);
    if (input.Available() == 0)
        Mp3CoreSetEndOfInput(core);
}

DecodedFrame FrameOf(Mp3CoreHandle core, const Mp3CoreDecodeArgs& args, uint32_t word) {
    uint32_t info[kInfoWords] = {};
    Mp3CoreFrameInfo(core, info);
    DecodedFrame frame;
    frame.pcm = args.pcm;
    // Counts samples over all channels: 9,216 bytes are 2,304 samples, or 1,152 per channel in
    // stereo.
    frame.samples = args.pcmBytes / sizeof(float);
    frame.status = word;
    frame.channels = info[kInfoChannels];
    frame.sampleRate = info[kInfoSampleRate];
    frame.ancillary = args.ancillary;
    frame.ancillaryCount = args.ancillaryCount;
    return frame;
}

} // namespace

CoreDecodeSummary DecodeToEnd(Mp3CoreHandle core, CoreInput& input, const DecodedFrameSink& sink,
                              const CoreDecodeOptions& options) {
    CoreDecodeSummary summary;
    // The frames given to the sink point into these two buffers, so a sink must copy what it wants
    // to keep beyond its call.
    std::vector<float> pcm(kMp3CoreMaxFrameBytes / sizeof(float));
    std::vector<uint8_t> ancillary(options.ancillaryCapacity);
    for (uint64_t call = 0; options.callLimit == 0 || call < options.callLimit; ++call) {
        Mp3CoreDecodeArgs args;
        args.pcm = pcm.data();
        args.pcmCapacityBytes = kMp3CoreMaxFrameBytes;
        args.ancillary = ancillary.data();
        args.ancillaryCapacity = options.ancillaryCapacity;
        args.lengthRequest = options.lengthRequest;
        args.delay = &summary.delay;
        args.length = &summary.length;
        const uint32_t word = Mp3CoreDecode(core, args);
        summary.lastStatus = word;
        // Tested before the counting below, so a normal end appears in lastStatus but not in
        // statuses.
        if (word == status::kSyncEof)
            break;
        if (word != status::kOk)
            ++summary.statuses[word];
        if (IsFatal(word))
            break;
        if (WantsInput(word)) {
            Feed(core, input);
            continue;
        }
        // Lost synchronisation brings no PCM and simply leads to another decode call, while
        // concealed frames do bring PCM and are delivered and counted.
        if (args.pcmBytes == 0)
            continue;
        ++summary.frames;
        if (sink)
            sink(FrameOf(core, args, word));
    }
    return summary;
}

} // namespace pylo::mp3core
