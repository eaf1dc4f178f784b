#include "Commands.h"

#include <cstdio>

namespace mp3tool {

// Placeholder until the decoder core lands.
int CoreDecode(const Args&) {
    std::fprintf(stderr, "core-decode: not available\n");
    return 1;
}

} // namespace mp3tool
