/*
 * Re-cuts core frames into output frames through one continuous main-data stream, which is the
 * output without headers and side information. Push queues a frame, CommitReady picks its bitrate
 * once enough frames are known, and Commit opens an output frame, writes the data and hands over
 * what is finished. streamPos_ marks the next byte to write and streamEnd_ the end of the space
 * opened so far; the gap between them is the bit reservoir, so streamPos_ must not pass
 * streamEnd_. SetRecordPending belongs before the first Push, because the record's place is
 * decided only while no core frame has been laid out.
 */
#include "Mp3FrameWriter.h"

#include "AncillaryBudget.h"
#include "OriginalLengthRecord.h"

#include <algorithm>

namespace pylo::mp3senc {
namespace {

// Core frames looked at before a VBR frame's bitrate is chosen, and before the
// record's place is decided in CBR.
constexpr size_t kVbrLookahead = 8;
constexpr size_t kRecordLookahead = 16;
constexpr unsigned kMaxBitrateIndex = 14;

// Keeps the core's sample rate, channel mode and mode extension, which its data depends on, and
// swaps only bitrate, padding and the CRC flag: 0xFFFB0000 with index 9 and padding becomes
// 0xFFFB9200.
uint32_t OutputWord(uint32_t coreWord, unsigned bitrateIndex, bool padding) {
    uint32_t w = coreWord & ~(0xFu << 12) & ~(1u << 9);
    w |= bitrateIndex << 12 | (padding ? 1u << 9 : 0) | 1u << 16; // no CRC word
    return w;
}

// MPEG-1 spreads a 9-bit value over side[0] and the top bit of side[1], whose other bits belong to
// the core: 301 gives 150 and 1. The other versions have 8 bits.
void PatchMainDataBegin(std::vector<uint8_t>& side, bool mpeg1, unsigned begin) {
    if (mpeg1) {
        side[0] = static_cast<uint8_t>(begin >> 1);
        side[1] = static_cast<uint8_t>((side[1] & 0x7F) | (begin & 1) << 7);
    } else {
        side[0] = static_cast<uint8_t>(begin);
    }
}

} // namespace

bool Mp3FrameWriter::AddPayload(const uint8_t* bytes, size_t count) {
    if (!config_.payload || count == 0 || count > config_.ancillaryBudgetBits / 8 ||
        payload_.size() >= kMaxPendingPayloadFrames)
        return false;
    payload_.emplace_back(bytes, bytes + count);
    return true;
}

bool Mp3FrameWriter::Push(CoreFrame frame) {
    queue_.push_back(std::move(frame));
    return CommitReady(false);
}

bool Mp3FrameWriter::Finish() {
    const bool ok = CommitReady(true);
    CloseFrames(true);
    payload_.clear();
    return ok;
}

unsigned Mp3FrameWriter::MaxBegin(const CoreFrame& f) const {
    return f.header.version == mp3core::MpegVersion::Mpeg1 ? 511 : 255;
}

// Main-data bytes of such a frame, 0 if the header does not decode: MPEG-1 stereo at 128 kbps and
// 44,100 Hz has 417 - 4 - 32 = 381.
unsigned Mp3FrameWriter::Capacity(const CoreFrame& f, unsigned bitrateIndex, bool padding) const {
    mp3core::FrameHeader h;
    if (!mp3core::DecodeFrameHeader(OutputWord(f.headerWord, bitrateIndex, padding), h))
        return 0;
    return h.MainDataBytes();
}

// Sets the whole payload budget aside even when nothing is waiting, because a payload may still
// arrive before the frame is laid out.
unsigned Mp3FrameWriter::Need(const CoreFrame& f, bool withRecord) const {
    return f.DataBytes() + (config_.payload ? config_.ancillaryBudgetBits / 8 : 0) +
           (withRecord ? kOriginalLengthRecordSize : 0);
}

unsigned Mp3FrameWriter::Reservoir(const CoreFrame& f) const {
    return static_cast<unsigned>(std::min<uint64_t>(MaxBegin(f), streamEnd_ - streamPos_));
}

// The standard schedule of padded frames for a bitrate whose frames are not a
// whole number of bytes: frame n is padded when the running total moves on a byte.
bool Mp3FrameWriter::CbrPadding(const CoreFrame& f, uint64_t n) const {
    if (!config_.ownPadding)
        return f.header.padding;
    // At 128,000 bps and 44,100 Hz a frame is 417.96 bytes: the total goes 0, 417, 835, so frame 0
    // stays at 417 and frame 1 is padded to 418.
    const uint64_t perSample = f.header.version == mp3core::MpegVersion::Mpeg1 ? 144 : 72;
    const uint64_t slots =
        perSample * mp3core::BitrateForIndex(f.header.version, config_.bitrateIndex);
    const uint64_t rate = f.header.SampleRate();
    return (n + 1) * slots / rate - n * slots / rate > slots / rate;
}

bool Mp3FrameWriter::CommitReady(bool finishing) {
    while (!queue_.empty()) {
        if (recordPending_ && framesOut_ == 0) {
            bool decided = false;
            if (!DecideRecordPlacement(finishing, decided))
                return false;
            // Undecided is no failure: the frames stay queued until a later Push or Finish.
            if (!decided)
                return true;
        }
        const CoreFrame& f = queue_.front();
        unsigned index = config_.bitrateIndex;
        bool padding = false;
        if (index) {
            padding = CbrPadding(f, framesOut_);
        } else {
            if (!finishing && queue_.size() < kVbrLookahead)
                return true;
            bool ok = false;
            index = ChooseVbrIndex(finishing, ok);
            if (!ok)
                return false;
        }
        if (!Commit(f, index, padding, false))
            return false;
        queue_.pop_front();
        ++framesOut_;
    }
    return true;
}

// CBR: the record goes into the first frame when laying the frames out with it
// comes back, within the frames looked at, to the same reservoir as without it;
// otherwise a lead frame carries it. VBR: a lead frame only when even the largest
// bitrate cannot take the record in the first frame.
bool Mp3FrameWriter::DecideRecordPlacement(bool finishing, bool& decided) {
    const CoreFrame& first = queue_.front();
    if (!config_.bitrateIndex) {
        if (!finishing && queue_.size() < kVbrLookahead)
            return true;
        decided = true;
        const unsigned cap = Capacity(first, kMaxBitrateIndex, false);
        // No reservoir exists before the first frame, so its own capacity has to do. When the
        // record fits, recordPending_ stays set and Commit writes it.
        if (Need(first, true) <= cap)
            return true;
        return CommitLead(first, kMaxBitrateIndex);
    }
    const unsigned maxBegin = MaxBegin(first);
    int64_t with = 0, without = 0;
    bool converged = false, fits = true;
    for (size_t i = 0; i < queue_.size() && !converged && fits; ++i) {
        const CoreFrame& f = queue_[i];
        const int64_t cap = Capacity(f, config_.bitrateIndex, CbrPadding(f, i));
        // The two totals can meet only at the cap: with a 10-byte record and 200 spare bytes a
        // frame in MPEG-1, they run 190, 390, 511 and 200, 400, 511, converging at the third
        // frame.
        with = std::min<int64_t>(maxBegin, with + cap - Need(f, i == 0));
        without = std::min<int64_t>(maxBegin, without + cap - Need(f, false));
        fits = with >= 0 && without >= 0;
        converged = fits && with == without;
    }
    if (!converged && fits && !finishing && queue_.size() < kRecordLookahead)
        return true;
    decided = true;
    if (converged || (fits && finishing))
        return true;
    return CommitLead(first, config_.bitrateIndex);
}

// The smallest bitrate index that keeps enough reservoir for the frames ahead,
// as far as they are known; beyond them the largest reservoir is assumed needed.
unsigned Mp3FrameWriter::ChooseVbrIndex(bool finishing, bool& ok) const {
    const CoreFrame& f = queue_.front();
    const unsigned maxBegin = MaxBegin(f);
    int64_t need = finishing ? 0 : maxBegin;
    for (size_t i = queue_.size(); i-- > 1;) {
        const int64_t cap = Capacity(queue_[i], kMaxBitrateIndex, false);
        // Works backwards to the reservoir that each frame must find: 1,200 bytes against a
        // largest capacity of 1,008 need 192 from before it.
        need = std::max<int64_t>(0, Need(queue_[i], false) + need - cap);
        need = std::min<int64_t>(need, maxBegin);
    }
    const int64_t reservoir = Reservoir(f);
    const int64_t want = Need(f, recordPending_);
    for (unsigned b = 1; b <= kMaxBitrateIndex; ++b) {
        const int64_t left = reservoir + Capacity(f, b, false) - want;
        if (left >= 0 && std::min<int64_t>(left, maxBegin) >= need) {
            ok = true;
            return b;
        }
    }
    // No index also serves the frames ahead; the largest is still accepted if this frame itself
    // fits.
    ok = reservoir + Capacity(f, kMaxBitrateIndex, false) >= want;
    return kMaxBitrateIndex;
}

bool Mp3FrameWriter::CommitLead(const CoreFrame& first, unsigned bitrateIndex) {
    CoreFrame lead;
    lead.headerWord = first.headerWord;
    lead.header = first.header;
    // Zeroed side information codes no data, so the frame decodes to silence. It does not count in
    // framesOut_, which keeps the padding schedule starting at the first core frame.
    lead.sideInfo.assign(first.sideInfo.size(), 0);
    if (!Commit(lead, bitrateIndex, false, true))
        return false;
    leadFrames_ = 1;
    return true;
}

// The ancillary frame this output frame carries: the next one waiting, when the
// bits set aside for the frame hold it whole (always, since none exceeds the budget).
const std::vector<uint8_t>& Mp3FrameWriter::NextPayload(const mp3core::FrameHeader& h,
                                                        bool record) const {
    if (!config_.payload || payload_.empty())
        return noPayload_;
    const unsigned granules = h.Granules();
    const unsigned reserved =
        AncillaryBitsPerGranule(config_.ancillaryBudgetBits,
                                static_cast<uint32_t>(payload_.front().size()), record, granules) *
        granules;
    const unsigned r = record ? kRecordBits : 0;
    // Keeps the unsigned subtraction from wrapping when the record takes more bits than are
    // reserved; the room is then 0 and the payload waits.
    const size_t room = reserved > r ? (reserved - r) / 8 : 0;
    return payload_.front().size() <= room ? payload_.front() : noPayload_;
}

bool Mp3FrameWriter::Commit(const CoreFrame& frame, unsigned bitrateIndex, bool padding,
                            bool lead) {
    const uint32_t word = OutputWord(frame.headerWord, bitrateIndex, padding);
    mp3core::FrameHeader h;
    if (!mp3core::DecodeFrameHeader(word, h) || frame.sideInfo.size() != h.SideInfoBytes() ||
        h.FrameBytes() < h.MainDataOffsetBytes())
        return false;
    OpenFrame o;
    o.bytes.assign(h.FrameBytes(), 0);
    for (int i = 0; i < 4; ++i)
        o.bytes[i] = static_cast<uint8_t>(word >> (24 - 8 * i));
    o.regionOffset = h.MainDataOffsetBytes();
    o.regionStart = streamEnd_;
    o.outputPos = outputPos_;
    streamEnd_ += h.MainDataBytes();
    outputPos_ += h.FrameBytes();
    const unsigned maxBegin = MaxBegin(frame);
    // Main data can start only maxBegin bytes back. With regionStart 1,000 and streamPos_ 300 in
    // MPEG-1, writing moves on to 489 and 189 bytes stay zero.
    if (o.regionStart - streamPos_ > maxBegin)
        streamPos_ = o.regionStart - maxBegin; // what lies behind stays as stuffing
    std::vector<uint8_t> side = frame.sideInfo;
    PatchMainDataBegin(side, h.version == mp3core::MpegVersion::Mpeg1,
                       static_cast<unsigned>(o.regionStart - streamPos_));
    std::copy(side.begin(), side.end(), o.bytes.begin() + 4);
    open_.push_back(std::move(o));

    const bool record = recordPending_;
    const std::vector<uint8_t>& ancillary = lead ? config_.leadPayload : NextPayload(h, record);
    const uint64_t need =
        frame.DataBytes() + (record ? kOriginalLengthRecordSize : 0) + ancillary.size();
    // A frame's data may reach back into earlier frames but not past its own end.
    if (streamPos_ + need > streamEnd_)
        return false;
    WriteStream(frame.data.data(), frame.DataBytes());
    if (record) {
        // Taken before the placeholder is written, while streamPos_ still points at the record's
        // first byte and its frame is open.
        recordOffset_ = static_cast<uint32_t>(OutputPosOf(streamPos_));
        const auto placeholder = OriginalLengthPlaceholder();
        WriteStream(placeholder.data(), placeholder.size());
        recordPending_ = false;
    }
    WriteStream(ancillary.data(), ancillary.size());
    if (!lead && !ancillary.empty())
        payload_.pop_front();
    CloseFrames(false);
    return true;
}

// Regions join without gaps, so a run continues in the next frame behind its header: 400 bytes
// from position 300, with regions of 381, put 81 in the first frame and 319 in the second.
void Mp3FrameWriter::WriteStream(const uint8_t* bytes, size_t count) {
    for (auto& o : open_) {
        const uint64_t end = o.regionStart + (o.bytes.size() - o.regionOffset);
        while (count > 0 && streamPos_ >= o.regionStart && streamPos_ < end) {
            const size_t n = std::min<uint64_t>(count, end - streamPos_);
            std::copy(bytes, bytes + n,
                      o.bytes.begin() + o.regionOffset + (streamPos_ - o.regionStart));
            bytes += n;
            count -= n;
            streamPos_ += n;
        }
    }
}

uint64_t Mp3FrameWriter::OutputPosOf(uint64_t pos) const {
    for (const auto& o : open_)
        if (pos >= o.regionStart && pos < o.regionStart + (o.bytes.size() - o.regionOffset))
            return o.outputPos + o.regionOffset + (pos - o.regionStart);
    return 0;
}

// A frame is finished once the data has moved past it or no later frame's data
// can reach back into it.
void Mp3FrameWriter::CloseFrames(bool all) {
    while (!open_.empty()) {
        const OpenFrame& o = open_.front();
        const uint64_t end = o.regionStart + (o.bytes.size() - o.regionOffset);
        // The next frame starts at streamEnd_ and reaches back 511 bytes at most: with streamEnd_
        // at 1,143 the limit is 632, so a frame ending at 381 is closed even if unfilled.
        const uint64_t reach = streamEnd_ > 511 ? streamEnd_ - 511 : 0;
        if (!all && end > streamPos_ && end > reach)
            break;
        ready_.push_back(std::move(open_.front().bytes));
        open_.pop_front();
    }
}

} // namespace pylo::mp3senc
