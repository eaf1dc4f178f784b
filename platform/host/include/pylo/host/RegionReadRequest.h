#pragma once

#include <cstdint>

namespace pylo::host {

// Host object of selector 10: raw bytes of a tag region (kind 1 the ID3v1
// trailer, kind 2 the ID3v2 tag).
class RegionReadRequest {
  public:
    virtual ~RegionReadRequest() = default; // slot 0
    virtual uint64_t GetKind() = 0;         // slot 1
    virtual uint64_t GetOffset() = 0;       // slot 2
    virtual uint64_t GetByteCount() = 0;    // slot 3
    virtual void* GetBuffer() = 0;          // slot 4
};

} // namespace pylo::host
