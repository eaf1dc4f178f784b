/*
 * Wraps the decoder in a set of functions that work on a handle and return status codes. Functions
 * that take a handle check it before their other parameters, so a bad handle together with a null
 * pointer reports kInvalidHandle. A failed check leaves the caller's outputs as they were; only
 * creation clears its output early, before it allocates.
 */
#include "mp3core/Mp3Core.h"

#include "Layer3Decoder.h"
#include "mp3core/CoreStatus.h"

#include <memory>
#include <new>

namespace pylo::mp3core {

// The handle: the decoder and a pointer to itself that marks it valid.
struct Mp3Core {
    Layer3Decoder decoder;
    Mp3Core* self = nullptr;
};

namespace {
// A handle counts as valid while the object points to itself. A copy of the object at another
// address fails the test, because its self still names the original.
bool Valid(const Mp3Core* core) {
    return core && core->self == core;
}
} // namespace

uint32_t Mp3CoreCreate(Mp3CoreHandle* out) {
    if (!out)
        return status::kBadParameter;
    *out = nullptr;
    std::unique_ptr<Mp3Core> core(new (std::nothrow) Mp3Core);
    if (!core)
        return status::kNoMemory;
    // The object passes Valid only from here on. After release() the caller owns it and has to end
    // its life with Mp3CoreDestroy.
    core->self = core.get();
    *out = core.release();
    return status::kOk;
}

uint32_t Mp3CoreDestroy(Mp3CoreHandle core) {
    if (!Valid(core))
        return status::kInvalidHandle;
    core->self = nullptr;
    delete core;
    return status::kOk;
}

uint32_t Mp3CoreReset(Mp3CoreHandle core) {
    if (!Valid(core))
        return status::kInvalidHandle;
    core->decoder.Reset();
    return status::kOk;
}

uint32_t Mp3CoreFeed(Mp3CoreHandle core, const uint8_t* bytes, size_t count, size_t* taken) {
    if (!Valid(core))
        return status::kInvalidHandle;
    // A null bytes pointer is accepted when count is 0. The taken pointer is required, since the
    // status code does not tell the caller how much input was accepted.
    if ((!bytes && count > 0) || !taken)
        return status::kBadParameter;
    *taken = core->decoder.Feed(bytes, count);
    return status::kOk;
}

uint32_t Mp3CoreSetEndOfInput(Mp3CoreHandle core) {
    if (!Valid(core))
        return status::kInvalidHandle;
    core->decoder.SetEndOfInput();
    return status::kOk;
}

// An invalid handle gives false, the same answer as a stream that is still running, so a loop that
// waits for true needs another way to notice a bad handle.
bool Mp3CoreEndReached(Mp3CoreHandle core) {
    return Valid(core) && core->decoder.EndReached();
}

uint32_t Mp3CoreDecode(Mp3CoreHandle core, Mp3CoreDecodeArgs& args) {
    if (!Valid(core))
        return status::kInvalidHandle;
    // The decoder's own status goes straight to the caller, so results other than handle errors
    // come from here.
    return core->decoder.Decode(args);
}

uint32_t Mp3CoreFrameInfo(Mp3CoreHandle core, uint32_t info[kInfoWords]) {
    if (!Valid(core))
        return status::kInvalidHandle;
    if (!info)
        return status::kBadParameter;
    core->decoder.FrameInfo(info);
    return status::kOk;
}

uint32_t Mp3CoreFetchAncillary(Mp3CoreHandle core, uint8_t* out, size_t capacity, size_t* count) {
    if (!Valid(core))
        return status::kInvalidHandle;
    if (!count)
        return status::kBadParameter;
    *count = core->decoder.FetchRemainingAncillary(out, capacity);
    return status::kOk;
}

uint32_t Mp3CoreOriginalLengthType(Mp3CoreHandle core, int32_t* type) {
    if (!Valid(core))
        return status::kInvalidHandle;
    if (!type)
        return status::kBadParameter;
    *type = core->decoder.RecordType();
    return status::kOk;
}

} // namespace pylo::mp3core
