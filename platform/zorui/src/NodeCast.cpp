#include "zorui/NodeCast.h"

#include "zorcore/Error.h"

namespace zorui {

void ThrowInvalidTypeConversion() {
    zorcore::ThrowError(0,
                        "$$$/zorcore/utility/Error/InvalidTypeConversion=Invalid type conversion.",
                        105, 7, true, {}, {}, {}, {});
}

} // namespace zorui
