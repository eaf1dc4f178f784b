#include "zorcore/IByteStream.h"
#include "zorcore/OByteStream.h"

namespace zorcore {

// Out of line so that the virtual tables live in the framework library.
IByteStream::~IByteStream() = default;
OByteStream::~OByteStream() = default;

} // namespace zorcore
