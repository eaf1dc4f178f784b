#pragma once
#include "zorcore/Export.h"

#include <cstdint>

namespace zorcore {

// Output byte stream. Virtual operations in slot order: 0 destructor,
// 1 WriteByte, 2 WriteBlock, 3 CurPos (seek), 4 CurPos (tell), 5 Length, 6 Flush.
// Writing past the end extends the stream; a gap reads back as zeros.
class ZOR_API OByteStream {
  public:
    virtual ~OByteStream();
    virtual void WriteByte(uint8_t value) = 0;
    virtual void WriteBlock(const void* source, uint32_t count) = 0;
    virtual void CurPos(uint64_t position) = 0;
    virtual uint64_t CurPos() const = 0;
    virtual uint64_t Length() const = 0;
    // Hands everything written so far to the layer below.
    virtual void Flush() = 0;
};

} // namespace zorcore
