#pragma once
#include "zorcore/Export.h"

#include <cstdint>

namespace zorcore {

// Input byte stream. Virtual operations in slot order: 0 destructor,
// 1 ReadByte, 2 ReadBlock, 3 CurPos (seek), 4 CurPos (tell), 5 Length.
class ZOR_API IByteStream {
  public:
    virtual ~IByteStream();
    // One byte; false at the end of the stream.
    virtual bool ReadByte(uint8_t& value) = 0;
    // Up to count bytes from the current position; returns how many arrived.
    // Fewer than asked only at the end of the stream; errors raise StreamException.
    virtual uint32_t ReadBlock(void* destination, uint32_t count) = 0;
    // Sets the absolute position; a position past the end is allowed (reads give nothing).
    virtual void CurPos(uint64_t position) = 0;
    virtual uint64_t CurPos() const = 0;
    virtual uint64_t Length() const = 0;
};

} // namespace zorcore
