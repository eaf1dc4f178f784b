/*
 * Keeps the subformat identifiers in one static table, built on the first call, and hands out
 * references into it that stay valid afterwards.
 */
#include "WaveSubformats.h"

#include <array>

namespace pylo {

const zorcore::Guid& SubformatGuid(WaveSubformat subformat) {
    // In the order of the enumeration.
    static const std::array<zorcore::Guid, 7> ids = {
        zorcore::Guid("00000001-0000-0010-8000-00aa00389b71"),
        zorcore::Guid("00000003-0000-0010-8000-00aa00389b71"),
        zorcore::Guid("00000006-0000-0010-8000-00aa00389b71"),
        zorcore::Guid("00000007-0000-0010-8000-00aa00389b71"),
        zorcore::Guid("00000002-0000-0010-8000-00aa00389b71"),
        zorcore::Guid("00000001-0721-11D3-8644-C8C1CA000000"),
        zorcore::Guid("00000003-0721-11d3-8644-C8C1CA000000"),
    };
    // The enumerator's value is the index: Adpcm is 4 and selects the identifier beginning
    // 00000002.
    return ids[static_cast<size_t>(subformat)];
}

} // namespace pylo
