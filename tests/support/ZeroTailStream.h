#pragma once
#include "zorcore/IByteStream.h"
#include "zorcore/StreamException.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pylo::test {

// An input stream of `head` followed by zeros up to `length` bytes, as a
// sparse file of that size reads, without the file. It counts the reads and
// gives up with a read error (as a failing disk would) once a budget of
// reads is spent, so that an unbounded walk over it fails instead of running
// for hours. Header-only, so that the fuzz targets can use it too.
class ZeroTailStream final : public zorcore::IByteStream {
  public:
    ZeroTailStream(std::vector<uint8_t> head, uint64_t length, uint64_t readBudget = 10'000'000)
        : head_(std::move(head)), length_(std::max<uint64_t>(length, head_.size())),
          readBudget_(readBudget) {}

    bool ReadByte(uint8_t& value) override { return ReadBlock(&value, 1) == 1; }
    uint32_t ReadBlock(void* destination, uint32_t count) override {
        if (++reads_ > readBudget_)
            throw zorcore::StreamException(zorcore::StreamException::Kind::Read,
                                           "read budget spent");
        const uint64_t n = position_ < length_ ? std::min<uint64_t>(count, length_ - position_) : 0;
        auto* out = static_cast<uint8_t*>(destination);
        std::memset(out, 0, static_cast<size_t>(n));
        if (position_ < head_.size()) {
            const uint64_t fromHead = std::min<uint64_t>(n, head_.size() - position_);
            std::memcpy(out, head_.data() + position_, static_cast<size_t>(fromHead));
        }
        position_ += n;
        bytes_ += n;
        return static_cast<uint32_t>(n);
    }
    void CurPos(uint64_t position) override { position_ = position; }
    uint64_t CurPos() const override { return position_; }
    uint64_t Length() const override { return length_; }

    uint64_t Reads() const { return reads_; }
    uint64_t BytesRead() const { return bytes_; }

  private:
    std::vector<uint8_t> head_;
    uint64_t length_;
    uint64_t readBudget_;
    uint64_t position_ = 0;
    uint64_t reads_ = 0;
    uint64_t bytes_ = 0;
};

} // namespace pylo::test
