#pragma once

namespace pylo {

// The reader object behind a read handle (one per open file). Its
// operations arrive with the reading code.
class PyloMp3Decoder {
  public:
    virtual ~PyloMp3Decoder() = default;
};

} // namespace pylo
