/*
 * Turns fed bytes into float PCM, one frame per Decode call. Feed tops up input_; Decode locates a
 * frame there, appends its main data to reservoir_, since a frame's data may start in earlier
 * frames, and runs each granule from Huffman decoding through to synthesis. readBit_ counts bits
 * in input_ and previousEndBit_ bits in reservoir_, so each has to be rebased when its buffer is
 * shifted. Frames with unusable data still yield a full block of PCM, by way of concealment,
 * together with an error status.
 */
#include "Layer3Decoder.h"

#include "HuffmanDecoder.h"
#include "Layer3Tables.h"
#include "MainDataReader.h"
#include "Requantizer.h"
#include "Stereo.h"
#include "mp3core/CoreStatus.h"

#include <algorithm>
#include <cstring>

namespace pylo::mp3core {
namespace {

HuffmanRegions RegionsFor(const GranuleChannelInfo& g, const BandEdges& edges) {
    if (!g.windowSwitching) {
        // The counts are stored less one. The largest values, 15 and 7, would give edge 24, so
        // both indices stop at 22, the last band edge.
        const unsigned r1 = std::min(g.region0Count + 1u, 22u);
        const unsigned r2 = std::min(g.region0Count + g.region1Count + 2u, 22u);
        return {edges.longEdges[r1], edges.longEdges[r2]};
    }
    // With window switching only two regions exist: the second start at 576 leaves the third one
    // empty.
    if (g.blockType == 2)
        return {g.mixedBlock ? 36u : edges.shortEdges[3] * 3u, 576u};
    return {edges.longEdges[8], 576u};
}

// Copies `byteCount` bytes' worth of bits, starting at bit `from` of `src`,
// to whole bytes at `dst`.
void CopyBits(const uint8_t* src, size_t from, size_t byteCount, uint8_t* dst) {
    if ((from & 7) == 0) {
        std::memcpy(dst, src + from / 8, byteCount);
        return;
    }
    // The shift is 1 to 7 here. For `from` = 11 it is 3: the first output byte takes the low 5
    // bits of source byte 1 and the top 3 of byte 2. The last step reads one byte beyond the
    // copied ones, which the spare bytes behind the input capacity allow for.
    const unsigned shift = from & 7;
    const uint8_t* p = src + from / 8;
    for (size_t i = 0; i < byteCount; ++i)
        dst[i] = static_cast<uint8_t>((p[i] << shift) | (p[i + 1] >> (8 - shift)));
}

} // namespace

Layer3Decoder::Layer3Decoder()
    : input_(kInputCapacity + 16, 0), reservoir_(kReservoirCapacity + MainDataReader::kPadding, 0) {
    Reset();
}

// The buffers keep their old bytes; zero fill counts are what put them out of reach.
void Layer3Decoder::Reset() {
    inputFill_ = 0;
    readBit_ = 0;
    endOfInput_ = false;
    endReached_ = false;
    sync_.Reset();
    reservoirFill_ = reservoirValid_ = 0;
    previousEndBit_ = 0;
    previousEndKnown_ = false;
    skipExtraction_ = false;
    ancillary_.Reset();
    concealment_.Reset();
    for (auto& c : channels_) {
        c.hybrid.Reset();
        c.synthesis.Reset();
        c.scalefactors[0] = c.scalefactors[1] = Scalefactors{};
    }
    haveHeader_ = false;
    framesDelivered_ = 0;
}

// Returns how many bytes were taken, which is less than `count` when the buffer fills up; the
// caller has to offer the rest again.
size_t Layer3Decoder::Feed(const uint8_t* bytes, size_t count) {
    // Only whole bytes are dropped. With readBit_ at 8195, 1024 bytes go and readBit_ becomes 3.
    const size_t consumed = readBit_ / 8;
    if (consumed > 0) {
        std::memmove(input_.data(), input_.data() + consumed, inputFill_ - consumed);
        inputFill_ -= consumed;
        readBit_ -= consumed * 8;
    }
    const size_t take = std::min(count, kInputCapacity - inputFill_);
    if (take > 0 && bytes)
        std::memcpy(input_.data() + inputFill_, bytes, take);
    inputFill_ += bytes ? take : 0;
    // Clears everything behind the fill, so that a read past the end sees zeros and not bytes left
    // from before the move.
    std::memset(input_.data() + inputFill_, 0, input_.size() - inputFill_);
    if (take > 0)
        endReached_ = false;
    return bytes ? take : 0;
}

void Layer3Decoder::LoseReservoir() {
    // Main data before this point no longer belongs to the stream, and the
    // next frame hands on no ancillary bytes; what is buffered can still be
    // fetched. A record found at the start of the stream stays found.
    reservoirValid_ = reservoirFill_;
    skipExtraction_ = true;
    ancillary_.ResetAfterSyncLoss();
    concealment_.Reset();
}

// Returns the byte offset of the new data in reservoir_, valid after any shift made here.
size_t Layer3Decoder::AppendMainData(const FrameLayout& layout) {
    const size_t bytes = layout.MainDataBytes();
    if (reservoirFill_ + bytes > kReservoirCapacity) {
        // Keep the newest data; main_data_begin reaches back at most 511 bytes.
        const size_t keep = std::min<size_t>(reservoirFill_, 2048);
        const size_t drop = reservoirFill_ - keep;
        std::memmove(reservoir_.data(), reservoir_.data() + drop, keep);
        reservoirFill_ = keep;
        // The mark moves with the data: if 952 bytes are dropped, a mark of 1000 becomes 48, and
        // one inside the dropped part becomes 0.
        reservoirValid_ = reservoirValid_ > drop ? reservoirValid_ - drop : 0;
        // An end position that was itself dropped can't be rebased, so the next frame extracts no
        // ancillary bytes.
        if (previousEndKnown_ && previousEndBit_ >= drop * 8)
            previousEndBit_ -= drop * 8;
        else
            previousEndKnown_ = false;
    }
    const size_t start = reservoirFill_;
    CopyBits(input_.data(), layout.mainDataBitPos, bytes, reservoir_.data() + start);
    reservoirFill_ += bytes;
    std::memset(reservoir_.data() + reservoirFill_, 0, MainDataReader::kPadding);
    return start;
}

uint32_t Layer3Decoder::Decode(Mp3CoreDecodeArgs& args) {
    args.pcmBytes = 0;
    args.ancillaryCount = 0;
    const SyncResult sr = sync_.Next(input_.data(), inputFill_ * 8, readBit_, endOfInput_);
    switch (sr.event) {
    case SyncEvent::Frame:
        break;
    case SyncEvent::Lost:
        LoseReservoir();
        return status::kSyncLost;
    case SyncEvent::EndOfData:
        endReached_ = true;
        return status::kSyncEof;
    default:
        return StatusForSyncEvent(sr.event);
    }
    const FrameHeader& h = sr.header;
    const uint32_t needBytes = h.SamplesPerFrame() * h.Channels() * 4;
    // Checked before readBit_ and the reservoir are advanced, so a buffer that is too small does
    // not use up the frame. An MPEG-1 stereo frame needs 1152 * 2 * 4 = 9216 bytes.
    if (!args.pcm || args.pcmCapacityBytes < needBytes)
        return status::kBufferTooSmall;

    FrameLayout layout;
    ReadFrameLayout(input_.data(), inputFill_ * 8, readBit_, true, layout);
    readBit_ = layout.frameEndBitPos;
    lastHeader_ = h;
    haveHeader_ = true;

    const bool sideOk = layout.crcOk && layout.sideInfoOk;
    // Done even when the side information is bad, because later frames may refer back into these
    // bytes.
    const size_t frameStart = AppendMainData(layout);
    // With frameStart 700 and reservoirValid_ 300, 400 bytes can be reached: a mainDataBegin of
    // 350 starts the frame at 350, one of 500 is refused.
    const size_t available = frameStart - reservoirValid_;
    uint32_t result = status::kOk;
    bool bad = false;
    size_t mainStart = frameStart;
    if (!sideOk) {
        result = status::kCrcError;
        bad = true;
    } else if (layout.side.mainDataBegin > available) {
        result = status::kMainDataMissing;
        bad = true;
    } else {
        mainStart = frameStart - layout.side.mainDataBegin;
    }
    // Ancillary bits lie between the end of the last frame's main data and the start of this
    // one's, so both ends have to be known.
    const bool extract = !bad && !skipExtraction_ && previousEndKnown_;
    skipExtraction_ = false;
    // Also keeps the unsigned difference below from wrapping when the frames' data overlap.
    if (extract && mainStart * 8 > previousEndBit_)
        args.ancillaryCount = static_cast<uint32_t>(
            ancillary_.ExtractFrameBytes(args.ancillary, args.ancillaryCapacity, reservoir_.data(),
                                         mainStart * 8, mainStart * 8 - previousEndBit_));

    // Passed by reference through the granules, which lie back to back; after the loop it marks
    // the end of the main data. A bad frame leaves it unchanged.
    size_t bitPos = mainStart * 8;
    for (unsigned gr = 0; gr < h.Granules(); ++gr)
        DecodeGranule(layout, gr, bitPos, bad, args.pcm + gr * 576 * h.Channels());

    if (!bad) {
        ancillary_.ScanOriginalLength(args.lengthRequest, reservoir_.data(), mainStart * 8,
                                      bitPos - mainStart * 8, reservoirFill_ * 8, args.delay,
                                      args.length);
        // A corrupt length can carry bitPos beyond the buffered data, hence the limit.
        previousEndBit_ = std::min(bitPos, reservoirFill_ * 8);
        previousEndKnown_ = true;
    } else {
        previousEndKnown_ = false;
    }
    args.pcmBytes = needBytes;
    ++framesDelivered_;
    return result;
}

void Layer3Decoder::DecodeGranule(const FrameLayout& layout, unsigned gr, size_t& bitPos, bool bad,
                                  float* pcm) {
    const FrameHeader& h = layout.header;
    const BandEdges& edges = BandEdgesFor(h.version, h.sampleRateIndex);
    const unsigned nch = h.Channels();
    alignas(16) float xr[2][576];
    unsigned count[2] = {0, 0};
    GranuleChannelInfo info[2];
    GranuleLayout glayout[2];
    MainDataReader reader(reservoir_.data(), reservoirFill_);
    for (unsigned ch = 0; ch < nch; ++ch) {
        info[ch] = layout.side.granules[gr][ch];
        glayout[ch] = LayoutFor(info[ch], h.version, edges);
        if (bad) {
            std::memset(xr[ch], 0, sizeof(xr[ch]));
            continue;
        }
        const size_t start = bitPos;
        // The next channel starts where part23Length says, not where the Huffman decoder stopped,
        // so a damaged spectrum doesn't shift the data after it. The length covers the
        // scalefactors too.
        const size_t end = start + info[ch].part23Length;
        bitPos = end;
        reader.Seek(start);
        // Kept per granule because granule 1 of an MPEG-1 frame can reuse bands from granule 0,
        // which is why element 0 is passed along as well.
        Scalefactors& sf = channels_[ch].scalefactors[gr];
        if (h.version == MpegVersion::Mpeg1)
            ReadScalefactorsMpeg1(reader, info[ch], layout.side.scfsi[ch], gr,
                                  channels_[ch].scalefactors[0], sf);
        else
            ReadScalefactorsLsf(reader, info[ch], h.Intensity() && ch == 1, sf);
        count[ch] =
            DecodeHuffmanSpectrum(reader, end, info[ch], RegionsFor(info[ch], edges), xr[ch]);
        Requantize(info[ch], glayout[ch], edges, sf, count[ch], xr[ch]);
    }
    // Needs both channels requantised, hence a separate step after the loop. Afterwards either
    // channel can be non-zero wherever one of them was, so both take the joint count.
    if (!bad && nch == 2 && h.mode == ChannelMode::JointStereo) {
        unsigned joint = std::max(count[0], count[1]);
        ProcessJointStereo(h, edges, glayout[1], channels_[1].scalefactors[gr], xr[0], xr[1],
                           joint);
        count[0] = count[1] = joint;
    }
    GranuleSubbands subbandSlots[2];
    for (unsigned ch = 0; ch < nch; ++ch) {
        // Long blocks: the subbands that hold non-zero lines and one more for
        // the alias butterflies. Short-block lines are stored window by window,
        // so their count says nothing about subbands: transform all.
        unsigned subbands =
            glayout[ch].shortBlocks ? 32u : std::min(32u, (count[ch] + 17) / 18 + 1);
        if (!bad)
            ReduceAliasing(xr[ch], glayout[ch], subbands);
        const unsigned lines = concealment_.Process(bad, h.version, h.sampleRateIndex, info[ch],
                                                    xr[ch], ch, count[ch]);
        // The layout and the subband count are taken anew from what concealment left in `info` and
        // returned, so that they fit the spectrum the filter gets.
        if (bad) {
            glayout[ch] = LayoutFor(info[ch], h.version, edges);
            subbands = lines / 18;
        }
        // Block type and mixed flag count only with window switching; otherwise the normal window
        // applies.
        const bool switched = info[ch].windowSwitching;
        channels_[ch].hybrid.Process(xr[ch], glayout[ch], switched ? info[ch].blockType : 0,
                                     switched && info[ch].mixedBlock, edges, subbands,
                                     subbandSlots[ch]);
    }
    // Stereo synthesis takes both channels' subbands at once, so the loop above has to finish
    // first.
    if (nch == 2)
        SynthesisFilter::SynthesizeStereo(channels_[0].synthesis, channels_[1].synthesis,
                                          subbandSlots[0], subbandSlots[1], pcm);
    else
        channels_[0].synthesis.Synthesize(subbandSlots[0], pcm);
}

void Layer3Decoder::FrameInfo(uint32_t info[kInfoWords]) const {
    std::memset(info, 0, sizeof(uint32_t) * kInfoWords);
    // Until a frame has been accepted all words stay 0.
    if (!haveHeader_)
        return;
    info[kInfoVersion] = static_cast<uint32_t>(lastHeader_.version);
    info[kInfoLayer] = 3;
    info[kInfoBitrate] = lastHeader_.Bitrate();
    info[kInfoSampleRate] = lastHeader_.SampleRate();
    info[kInfoSamplesPerFrame] = lastHeader_.SamplesPerFrame();
    info[kInfoMode] = static_cast<uint32_t>(lastHeader_.mode);
    info[kInfoChannels] = lastHeader_.Channels();
    // Includes concealed frames, as these deliver PCM too.
    info[kInfoFrames] = framesDelivered_;
}

size_t Layer3Decoder::FetchRemainingAncillary(uint8_t* out, size_t capacity) const {
    // Without a known end the range is empty and nothing is returned.
    const size_t from = previousEndKnown_ ? previousEndBit_ : reservoirFill_ * 8;
    const size_t bits = reservoirFill_ * 8 > from ? reservoirFill_ * 8 - from : 0;
    if (bits < 1 || !out)
        return 0;
    // Skips the odd leading bits, so that whole bytes end at the fill. From bit 2790 to 3200 there
    // are 410 bits: 2 are skipped and 51 bytes copied from byte 349. Nothing is consumed, so a
    // second call returns the same bytes.
    const size_t first = (from + (bits % 8)) / 8;
    const size_t count = std::min(bits / 8, capacity);
    std::memcpy(out, reservoir_.data() + first, count);
    return count;
}

} // namespace pylo::mp3core
