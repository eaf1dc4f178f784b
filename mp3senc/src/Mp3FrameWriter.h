#pragma once
#include "CoreFrame.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace pylo::mp3senc {

struct FrameWriterConfig {
    // 1..14: every frame at this bitrate index (CBR); 0: the smallest index that
    // fits, chosen per frame with a look at the frames ahead (VBR, and CBR at a
    // bitrate that no index names).
    unsigned bitrateIndex = 0;
    // CBR with a core that runs at another bitrate (free format): padding follows
    // the output bitrate instead of the core's frames.
    bool ownPadding = false;
    // Ancillary budget per frame in bits; used only with a payload.
    unsigned ancillaryBudgetBits = 64;
    bool payload = false;
    // What a lead frame carries behind the record, so that a reader finds in it
    // the same kind of ancillary frame as in every other frame.
    std::vector<uint8_t> leadPayload;
};

// Ancillary frames that may wait for an output frame: enough for the frames the
// writer looks ahead (16 in CBR, 8 in VBR) and the core's latency.
constexpr size_t kMaxPendingPayloadFrames = 48;

// Lays the granule data of the core's frames into frames of the output bitrate
// with a bit reservoir of its own. Behind each frame's data (padded to a byte)
// come the original-length record (first frame only) and that frame's share of
// the ancillary payload, one whole ancillary frame per output frame; what is left of a frame when
// no later data can reach it is zero stuffing. When the first frame cannot take the record, a
// silent lead frame carries it. Output frames are finished once no later data can land in them.
class Mp3FrameWriter {
  public:
    explicit Mp3FrameWriter(const FrameWriterConfig& config) : config_(config) {}

    void SetRecordPending() { recordPending_ = true; }
    bool RecordPending() const { return recordPending_; }
    // Byte position of the record counted from the first output byte.
    uint32_t RecordOffset() const { return recordOffset_; }
    unsigned LeadFrames() const { return leadFrames_; }

    // One ancillary frame, carried whole and in order by an output frame to come;
    // false when it exceeds the per-frame budget or too many are waiting.
    bool AddPayload(const uint8_t* bytes, size_t count);
    // Ancillary frames waiting for an output frame.
    size_t PayloadPending() const { return payload_.size(); }

    // Takes one core frame; false when the frames cannot be laid out.
    bool Push(CoreFrame frame);
    // Lays out every frame still held and finishes all output frames; ancillary
    // frames left over have no frame to go into and are dropped.
    bool Finish();

    // Finished output frames in order; the caller takes them from the front.
    std::deque<std::vector<uint8_t>>& Ready() { return ready_; }

  private:
    struct OpenFrame {
        std::vector<uint8_t> bytes;
        uint64_t outputPos = 0;   // byte position in the output
        uint64_t regionStart = 0; // main-data stream position of the first main-data byte
        unsigned regionOffset = 0;
    };

    bool CommitReady(bool finishing);
    bool DecideRecordPlacement(bool finishing, bool& decided);
    unsigned ChooseVbrIndex(bool finishing, bool& ok) const;
    bool Commit(const CoreFrame& frame, unsigned bitrateIndex, bool padding, bool lead);
    bool CommitLead(const CoreFrame& first, unsigned bitrateIndex);
    const std::vector<uint8_t>& NextPayload(const mp3core::FrameHeader& h, bool record) const;

    unsigned Capacity(const CoreFrame& f, unsigned bitrateIndex, bool padding) const;
    unsigned Need(const CoreFrame& f, bool withRecord) const;
    bool CbrPadding(const CoreFrame& f, uint64_t frameNumber) const;
    unsigned MaxBegin(const CoreFrame& f) const;
    unsigned Reservoir(const CoreFrame& f) const;

    void WriteStream(const uint8_t* bytes, size_t count);
    uint64_t OutputPosOf(uint64_t streamPos) const;
    void CloseFrames(bool all);

    FrameWriterConfig config_;
    bool recordPending_ = false;
    uint32_t recordOffset_ = 0;
    unsigned leadFrames_ = 0;
    std::deque<std::vector<uint8_t>> payload_;
    const std::vector<uint8_t> noPayload_;
    std::deque<CoreFrame> queue_; // core frames not yet laid out
    std::deque<OpenFrame> open_;  // output frames that may still receive data
    std::deque<std::vector<uint8_t>> ready_;
    uint64_t streamPos_ = 0; // next main-data byte to write
    uint64_t streamEnd_ = 0; // end of the main data of the frames opened so far
    uint64_t outputPos_ = 0; // output bytes of the frames opened so far
    uint64_t framesOut_ = 0; // core frames laid out
};

} // namespace pylo::mp3senc
