/*
 * Drives an encoder handle through a whole run: open, setup, input in blocks, drain, then the
 * optional length patch. The results gather in a HandleRun for tests to examine, and a failure to
 * open or set up returns early with its code. Step wraps the Encode calls of both loops with an
 * overrun check.
 */
#include "HandleRunner.h"

#include <algorithm>
#include <cstring>

namespace pylo::mp3senc::test {
namespace {

constexpr uint8_t kGuard = 0xA7;
constexpr uint32_t kGuardBytes = 64;

bool Step(SurroundMp3EncoderHandle* h, const float* in, uint32_t& count, HandleRun& run,
          uint32_t capacity, uint32_t& produced) {
    // The 64 guard bytes lie behind the capacity that Encode is told about, so a changed one
    // reveals a write past the end.
    std::vector<uint8_t> out(capacity + kGuardBytes, kGuard);
    uint32_t wanted = 0;
    produced = 0;
    if (SurroundMp3Encoder::Encode(h, in, &count, &wanted, capacity, out.data(), &produced) != 0)
        return false;
    if (produced > capacity ||
        std::any_of(out.begin() + capacity, out.end(), [](uint8_t b) { return b != kGuard; }))
        run.capacityKept = false;
    // Clamped so that an excessive count copies no guard bytes and does not read past the buffer.
    run.bytes.insert(run.bytes.end(), out.begin(), out.begin() + std::min(produced, capacity));
    return true;
}

} // namespace

HandleRun RunHandle(const HandleSettings& s, const std::vector<float>& pcm) {
    HandleRun run;
    SurroundMp3EncoderHandle* h = nullptr;
    const uint32_t bitrate = s.quality ? 0 : s.bitrate;
    run.openResult = SurroundMp3Encoder::Open(&h, s.inputRate, bitrate, s.channels, 0, s.quality);
    if (run.openResult != 0)
        return run;
    if (s.record && s.recordBeforeSetup)
        SurroundMp3Encoder::EnableOriginalLength(h, 1);
    run.setupResult = SurroundMp3Encoder::Setup(h, &run.blockLength);
    if (run.setupResult != 0)
        return run; // Setup has closed the handle
    SurroundMp3Encoder::GetInfo(&run.info, h);
    if (s.record && !s.recordBeforeSetup)
        SurroundMp3Encoder::EnableOriginalLength(h, 1);
    uint32_t produced = 0;
    for (size_t pos = 0; pos < pcm.size() && run.encodeOk;) {
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(run.blockLength, pcm.size() - pos));
        const uint32_t given = count;
        run.encodeOk = Step(h, &pcm[pos], count, run, s.capacity, produced);
        // Encode leaves in count what it did not take: with 1,000 given and 200 left, pos advances
        // by 800 and those 200 are offered again.
        pos += given - count;
    }
    // Null input with count 0 drains the encoder until a call produces nothing; the ceiling of
    // 10,000 calls keeps one that never finishes from hanging the test.
    for (unsigned calls = 0; run.encodeOk && calls < 10000; ++calls) {
        uint32_t count = 0;
        run.encodeOk = Step(h, nullptr, count, run, s.capacity, produced);
        ++run.drainCalls;
        if (produced == 0)
            break;
    }
    // Replaces the info read after Setup with the state after draining.
    SurroundMp3Encoder::GetInfo(&run.info, h);
    // The patch goes into a copy, so bytes still holds the stream as it was encoded.
    run.patched = run.bytes;
    OriginalLengthPatch* patch = nullptr;
    if (s.record && SurroundMp3Encoder::GetOriginalLengthPatch(h, &patch) == 0) {
        // Copied by value because the patch is freed below.
        run.patch = *patch;
        run.havePatch = true;
        uint32_t offset = 0, size = 0;
        const uint8_t* bytes = nullptr;
        SurroundMp3Encoder::PatchOffset(patch, &offset);
        SurroundMp3Encoder::PatchBytes(patch, &bytes);
        SurroundMp3Encoder::PatchSize(&size);
        if (offset + size <= run.patched.size())
            std::memcpy(&run.patched[offset], bytes, size);
        SurroundMp3Encoder::FreePatch(patch);
    }
    SurroundMp3Encoder::Close(h);
    return run;
}

} // namespace pylo::mp3senc::test
