#pragma once
#include "zorcore/Export.h"

#include <array>
#include <cstdint>
#include <string>

namespace zorcore {

// A 128-bit identifier in its component form (32-bit, two 16-bit, eight
// bytes). Its text is 8-4-4-4-12 hexadecimal digits, upper case when written.
class ZOR_API Guid {
  public:
    using Tail = std::array<uint8_t, 8>;

    Guid() = default; // the nil identifier
    Guid(uint32_t data1, uint16_t data2, uint16_t data3, const Tail& data4);
    // Reads "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (either case, optionally in
    // braces). Any other text gives the nil identifier; use Parse to tell.
    explicit Guid(const std::string& text);

    static bool Parse(const std::string& text, Guid& out);

    void GuidToComponents(uint32_t& data1, uint16_t& data2, uint16_t& data3, Tail& data4) const;
    std::string ToString() const;
    bool IsNil() const { return *this == Guid(); }

    bool operator==(const Guid& other) const;
    bool operator!=(const Guid& other) const { return !(*this == other); }

  private:
    uint32_t data1_ = 0;
    uint16_t data2_ = 0;
    uint16_t data3_ = 0;
    Tail data4_{};
};

} // namespace zorcore
