// Frame search over arbitrary ancillary bytes: the bytes handed back never
// exceed their buffer, and a found frame is cut out exactly.
#include "SpatialDecoder.h"

#include "mp3ssyntax/SurroundFrame.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // A remainder of 63 selects a buffer with room for every searched byte. Other values give 0 to
    // 62 bytes, so 70 gives 6 and the output often has to be cut short.
    const size_t capacity = data[0] % 64 == 63 ? size : data[0] % 64;
    const uint8_t* bytes = data + 1;
    const size_t count = size - 1;

    std::unique_ptr<mp3sdec::SpatialDecoder> decoder;
    if (mp3sdec::SpatialDecoder::Create(decoder, 6) != 0)
        return 0;
    // Sixteen marker bytes follow the capacity that the decoder is told about, and any change to
    // them shows an overrun. The odd starting count shows whether the call wrote to it.
    std::vector<uint8_t> out(capacity + 16, 0xA5);
    size_t outCount = 0x7777;
    const int found = decoder->FindSurroundFrame(bytes, count, out.data(), capacity, &outCount);
    const auto span = mp3s::FindSurroundFrame(bytes, count);
    if (count <= 4) {
        if (found != 3 || outCount != 0x7777)
            std::abort();
    } else {
        // The expected output is what remains once the frame is removed, limited by the buffer:
        // 100 bytes with a frame of 40 and a capacity of 20 must report 20.
        const size_t rest = span ? count - span->length : count;
        if ((found == 0) != bool(span) || outCount != std::min(rest, capacity))
            std::abort();
    }
    for (size_t i = capacity; i < out.size(); ++i)
        if (out[i] != 0xA5)
            std::abort();

    // The same bytes through the per-frame path.
    decoder->Configure(44100, 2);
    std::vector<float> pcm(2 * 1152, 0.25f), pcmOut(6 * 1152);
    size_t pcmCount = 0;
    decoder->DecodeFrame(pcm.data(), pcm.size(), bytes, count, pcmOut.data(), pcmOut.size(),
                         &pcmCount, 8, false, false, out.data(), capacity, &outCount);
    for (size_t i = capacity; i < out.size(); ++i)
        if (out[i] != 0xA5)
            std::abort();
    return 0;
}
