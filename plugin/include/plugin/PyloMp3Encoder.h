#pragma once

namespace pylo {

// The writer object behind a write handle (one per file being written). Its
// operations arrive with the writing code.
class PyloMp3Encoder {
  public:
    virtual ~PyloMp3Encoder() = default;
};

} // namespace pylo
