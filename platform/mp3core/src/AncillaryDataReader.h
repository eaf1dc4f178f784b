#pragma once
#include <cstddef>
#include <cstdint>

namespace pylo::mp3core {

// Cuts the ancillary bytes (the bytes between one frame's main data and the
// next frame's) out of the reservoir, unwraps checksummed 0xA5 packets, hides
// the encoder's original-length record and looks for that record on request.
// All positions are bit positions in the core's reservoir buffer.
class AncillaryDataReader {
  public:
    AncillaryDataReader() { Reset(); }
    void Reset();
    // After a loss of synchronisation: the delivery state starts afresh, but a
    // finished record scan stands (the record belongs to the stream's first
    // frame), so the caller's delay and length are not overwritten later; the
    // run that followed the record is not delivered any more.
    void ResetAfterSyncLoss();

    // Delivers the previous frame's ancillary bytes: the last whole bytes of the
    // `ancillaryBits` before `positionBits` (the new frame's main-data start).
    // `out` holds `capacity` bytes; a terminating 0 follows the delivered bytes
    // when there is room. Returns the number of bytes delivered.
    size_t ExtractFrameBytes(uint8_t* out, size_t capacity, const uint8_t* reservoir,
                             size_t positionBits, size_t ancillaryBits);

    // Looks for the original-length record after a frame's main data: from the
    // byte boundary after `mainStartBits + mainBitsUsed` up to `frameEndBits`.
    // Writes delay and length only when the scan runs (request set, not done).
    void ScanOriginalLength(bool request, const uint8_t* reservoir, size_t mainStartBits,
                            size_t mainBitsUsed, size_t frameEndBits, uint32_t* delay,
                            uint32_t* length);

    // 1 for a valid 0xB4 record, 0 for a valid 0xB0 record, -1 for none.
    int RecordType() const;
    uint16_t ReservedField() const { return static_cast<uint16_t>(record_[7] << 8 | record_[8]); }

    // Byte-wise CRC-8 step (polynomial 0x45) for callers that build records.
    static uint8_t Crc8Step(uint8_t crc, uint8_t byte);

  private:
    bool CheckRecordCrc();
    size_t DeliverPacket(const uint8_t* bytes, size_t n, uint8_t* out, size_t capacity);

    uint8_t record_[10];
    bool longRecordValid_, scanDone_, removePending_, packetChecked_, collecting_;
    bool headerFrameChecked_, shortRecordValid_;
    int packetLength_;
};

} // namespace pylo::mp3core
