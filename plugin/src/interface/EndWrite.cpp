// Finishing a file: drain, record patch, the host's ID3v1 trailer, close.
// The handle ends here whatever the outcome.
#include "FetchMetadataChunk.h"
#include "plugin/PyloMp3Interface.h"

#include <memory>
#include <vector>

namespace pylo {

int32_t PyloMp3Interface::EndWrite(WriteHandle* handle, bool, host::FileFormat* format) {
    std::unique_ptr<WriteHandle> owned(handle);
    if (!owned->object)
        return host::kFailed;
    std::vector<uint8_t> trailer;
    const bool found =
        format != nullptr && FetchMetadataChunk(*format, host::kId3v1TrailerChunkType, trailer);
    const bool haveTrailer = found && !trailer.empty();
    const bool finished = owned->object->Finish(haveTrailer ? trailer.data() : nullptr,
                                                haveTrailer ? trailer.size() : 0);
    return finished ? host::kOk : host::kFailed;
}

} // namespace pylo
