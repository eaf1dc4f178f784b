/*
 * Checks one surround frame twice: the decoder finds it among other ancillary bytes and accepts
 * its header, then a fresh bit reader walks the same payload from its first bit. That second walk
 * must keep the stream's order of header, level parameters and coherence, since each reader starts
 * where the one before stopped. The first mismatch ends the read with a message, and an empty
 * string means that all of it matched.
 */
#include "SideInfoReadBack.h"

#include "SideInfoBitReader.h"

#include "mp3ssyntax/LevelCoding.h"
#include "mp3ssyntax/PairBlock.h"
#include "mp3ssyntax/PcmGroups.h"
#include "mp3ssyntax/SpatialHeader.h"

namespace pylo::mp3senc::test {
namespace {

// The coherence block: F0, one direct flag, F1, then PCM or one pair block.
bool ReadCoherence(mp3s::BitSource& in, int bands, ReadBackValues& out) {
    const int32_t f0 = in.Read(1);
    const int32_t direct = in.Read(1);
    // Failed reads come back negative, so the test for 1 also catches a missing F0.
    if (f0 != 1 || direct < 0)
        return false;
    int* v0 = out.coherence[0].data();
    int* v1 = out.coherence[1].data();
    if (direct)
        return mp3s::ReadPcmValues(in, v0, v1, bands, 8);
    const int32_t f1 = in.Read(1);
    if (f1 < 0)
        return false;
    // One mode bit is in the stream, for set 0 when F1 is 1 and for set 1 otherwise; the other
    // mode stays 0 without using a bit.
    const int32_t m0 = f1 ? in.Read(1) : 0;
    const int32_t m1 = f1 ? 0 : in.Read(1);
    if (m0 < 0 || m1 < 0)
        return false;
    // Room for 25 bands, as in ReadBackValues; bands must not exceed that.
    int d0[25];
    int d1[25];
    if (!mp3s::ReadPairBlock(in, d0, d1, m0, m1, bands, mp3s::LavFamily::Odd))
        return false;
    // Set 1 is rebuilt first here because set 0 may be coded against it; with F1 = 0 the order
    // turns round.
    if (f1) {
        mp3s::UndoFrequencyDifferences(mp3s::kCoherenceStart, d1, v1, bands);
        if (m0)
            mp3s::UndoBackwardTimeDifferences(v1, d0, v0, bands);
        else
            mp3s::UndoFrequencyDifferences(mp3s::kCoherenceStart, d0, v0, bands);
        return true;
    }
    mp3s::UndoFrequencyDifferences(mp3s::kCoherenceStart, d0, v0, bands);
    if (m1)
        mp3s::UndoTimeDifferences(v0, d1, v1, bands);
    else
        mp3s::UndoFrequencyDifferences(mp3s::kCoherenceStart, d1, v1, bands);
    return true;
}

} // namespace

SideInfoReadBack::SideInfoReadBack(uint32_t sampleRate, int bands)
    : sampleRate_(sampleRate), bands_(bands) {
    mp3sdec::SpatialDecoder::Create(decoder_, 6);
    parser_.Setup(bands);
}

std::string SideInfoReadBack::Read(const uint8_t* frame, size_t count, ReadBackValues& out) {
    // The decoder's own search and header handling, on the frame with a
    // byte of other ancillary data on each side.
    std::vector<uint8_t> ancillary(count + 2, 0x55);
    std::copy(frame, frame + count, ancillary.begin() + 1);
    uint8_t rest[8];
    size_t restCount = 0;
    if (decoder_->FindSurroundFrame(ancillary.data(), ancillary.size(), rest, sizeof rest,
                                    &restCount) != 0)
        return "the decoder's frame search found no frame";
    // The two padding bytes must be all that is left: an 89-byte frame goes in as 91.
    if (restCount != 2)
        return "the frame search cut out a different length";
    if (decoder_->Configure(sampleRate_, 2) != 0 || decoder_->GetInfo().configuredType != 8)
        return "the decoder did not configure for a stereo upmix";
    const mp3s::SpatialHeader& header = decoder_->Header();
    if (!header.shortHeader || header.entryCount != 2 || header.entries[1].id != 3 ||
        header.entries[1].sizeFlag)
        return "not the encoder's header";

    mp3sdec::SideInfoBitReader in;
    in.Reset();
    // The payload starts after four bytes of sync, length and CRC.
    in.Load(frame + 4, count - 4);
    mp3s::SpatialHeader again;
    if (in.Read(1) != 0 ||
        mp3s::ReadSpatialHeader(in, sampleRate_, again) != mp3s::HeaderStatus::Valid)
        return "the header does not read";
    if (parser_.Parse(in) != mp3sdec::SpatialParameterParser::kOk)
        return "the parameter parser failed";
    // Levels and flags are stored before coherence is read, so a later failure leaves out partly
    // filled.
    for (int t = 0; t < 2; ++t) {
        out.enable[t] = parser_.EnableFlags(t);
        for (int p = 0; p < 5; ++p)
            for (int b = 0; b < (p == 2 ? 1 : bands_); ++b)
                out.level[t][p][b] = parser_.Value(t, p, b);
    }
    if (!ReadCoherence(in, bands_, out))
        return "the coherence block does not read";
    // For an 89-byte frame exactly 680 bits must be used, padding included.
    if (!in.Align() || in.UnfetchedBytes() != 0 || in.BitsRead() != 8 * (count - 4))
        return "the payload does not end in zero bits at its last byte";
    return {};
}

} // namespace pylo::mp3senc::test
