#include "zorcore/StreamException.h"

namespace zorcore {

StreamException::StreamException(Kind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

StreamException::~StreamException() = default;

} // namespace zorcore
