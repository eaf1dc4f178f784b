#pragma once
#include "zorcore/Export.h"

#include <stdexcept>
#include <string>

namespace zorcore {

// The one error type of the framework's file and stream classes. The module's
// reader and writer catch it and turn it into results; it is exported so that
// it is the same type on both sides of the entry point.
class ZOR_API StreamException : public std::runtime_error {
  public:
    enum class Kind { Open, Read, Write, Seek, Size, Create, Delete, Flush, Rename };

    StreamException(Kind kind, const std::string& message);
    ~StreamException() override;

    Kind GetKind() const { return kind_; }

  private:
    Kind kind_;
};

} // namespace zorcore
