#include "DecoderParts.h"

namespace pylo::mp3sdec {

// Until the Layer III core, the stream information and the spatial decoder
// are wired in, no part can be created and Open reports it.
std::unique_ptr<CorePart> RealDecoderParts::MakeCore() {
    return nullptr;
}
std::unique_ptr<StreamInfoPart> RealDecoderParts::MakeStreamInfo() {
    return nullptr;
}
std::unique_ptr<SpatialPart> RealDecoderParts::MakeSpatial(int) {
    return nullptr;
}

} // namespace pylo::mp3sdec
