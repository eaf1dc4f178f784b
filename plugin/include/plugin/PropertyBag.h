#pragma once
#include "zorcore/UString.h"

#include <cstdint>
#include <map>

namespace pylo {

// Named integers and named texts with a one-line text form: per entry the
// key, ":", 0 (number) or another integer (text), ":", the value and ";".
// Numbers come first, then texts, each in key order (UTF-16 code units as
// unsigned values, a prefix before its extensions).
class PropertyBag {
  public:
    // Add only when the key is new in that map; an existing entry stays.
    void AddNumber(const zorcore::UString& key, int32_t value);
    void AddText(const zorcore::UString& key, const zorcore::UString& text);

    bool GetNumber(const zorcore::UString& key, int32_t& value) const;
    int32_t GetNumberOr(const zorcore::UString& key, int32_t defaultValue) const;
    // Empty when absent.
    zorcore::UString GetText(const zorcore::UString& key) const;

    zorcore::UString ToString() const;
    // Adds the well-formed entries of the text; malformed ones are skipped.
    // Never fails.
    void FromString(const zorcore::UString& text);

  private:
    void AddEntry(const zorcore::UString& key, const zorcore::UString& type,
                  const zorcore::UString& value);

    std::map<zorcore::UString, int32_t> numbers_;
    std::map<zorcore::UString, zorcore::UString> texts_;
};

// The number reader of the text form: true with the value when the framework
// converts the text to a signed 32-bit number; false on any conversion error.
bool ParseLong(const zorcore::UString& text, int32_t& value);

} // namespace pylo
