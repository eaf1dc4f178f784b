/*
 * Replaces damaged granules with noise shaped like the recent good ones. Process is the way in: a
 * good granule is stored in a ring of four slots for its channel, and a bad one is rebuilt from
 * the band energies of those slots. The random generators are shared between the channels, so the
 * noise in one depends on how much was drawn for the other. Concealed granules are not stored, so
 * a run of losses keeps drawing on the same energies.
 */
#include "SpectralConcealment.h"

#include "Layer3Tables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pylo::mp3core {
namespace {

constexpr int32_t kModulus = 1000000000;
constexpr int32_t kSeedConstant = 161803398;

} // namespace

// The random table needs no clearing, because the cleared initialised_ flag makes the next draw
// rebuild it. The fixed seeds make the noise repeat exactly after a reset.
void SpectralConcealment::Reset() {
    for (Channel& c : channels_)
        c = Channel{};
    initialised_ = false;
    seed_ = 42;
    next_ = nextp_ = 0;
    signRegister_ = 1044180;
}

// A subtractive generator over 55 entries, with index 0 unused. Each draw replaces one entry with
// its difference from another, modulo 1000000000, and scales it to the range from 0 up to but not
// including 1.
double SpectralConcealment::SubtractiveRandom() {
    if (!initialised_ || seed_ < 0) {
        int32_t mj = (kSeedConstant - std::abs(seed_)) % kModulus;
        if (mj < 0)
            mj += kModulus;
        table_[55] = mj;
        int32_t mk = 1;
        for (int i = 1; i <= 54; ++i) {
            // 21 and 55 share no factor, so the steps visit each index from 1 to 54 once and leave
            // 55, set above, alone.
            const int ii = (21 * i) % 55;
            table_[ii] = mk;
            mk = mj - mk;
            if (mk < 0)
                mk += kModulus;
            mj = table_[ii];
        }
        for (int k = 0; k < 4; ++k)
            for (int i = 1; i <= 55; ++i) {
                table_[i] -= table_[1 + (i + 30) % 55];
                if (table_[i] < 0)
                    table_[i] += kModulus;
            }
        next_ = 0;
        nextp_ = 31;
        seed_ = 1;
        initialised_ = true;
    }
    if (++next_ == 56)
        next_ = 1;
    if (++nextp_ == 56)
        nextp_ = 1;
    int32_t value = table_[next_] - table_[nextp_];
    if (value < 0)
        value += kModulus;
    table_[next_] = value;
    return value * 1e-9;
}

// Returns the top bit of a feedback shift register. The register must not be 0, since it would
// then return false forever.
bool SpectralConcealment::RandomSignBit() {
    if ((signRegister_ & 0x80000000u) == 0) {
        signRegister_ <<= 1;
        return false;
    }
    signRegister_ = ((signRegister_ ^ 9u) << 1) + 1u;
    return true;
}

// Short and mixed granules are passed over, because the energies are taken over long-band edges.
void SpectralConcealment::Store(Channel& c, const GranuleChannelInfo& info,
                                const float spectrum[576]) {
    if (info.windowSwitching && info.blockType == 2)
        return;
    Slot& slot = c.slots[c.writeIndex];
    std::memcpy(slot.spectrum, spectrum, sizeof(slot.spectrum));
    slot.spectrum[0] = 0.0f;
    slot.info = info;
    // Energies are recomputed only when a bad granule needs them, so undamaged streams do not pay
    // for it.
    c.energiesValid = false;
    c.writeIndex = (c.writeIndex + 1) % 4;
}

void SpectralConcealment::UpdateBandEnergies(Channel& c, const uint16_t* edges) {
    for (unsigned k = 0; k < 576; ++k) {
        float sum = 0.0f;
        for (unsigned s = 1; s <= 4; ++s)
            sum += std::fabs(c.slots[(c.writeIndex + s) % 4].spectrum[k]);
        c.mean[k] = sum * 0.33333334f;
    }
    for (unsigned b = 0; b < 22; ++b) {
        float energy = 0.0f;
        for (unsigned k = edges[b]; k < edges[b + 1]; ++k)
            energy += c.mean[k] * c.mean[k];
        c.bandEnergy[b] = energy;
    }
    c.energiesValid = true;
}

void SpectralConcealment::Conceal(Channel& c, const uint16_t* edges, GranuleChannelInfo& info,
                                  float spectrum[576]) {
    if (!c.energiesValid)
        UpdateBandEnergies(c, edges);
    // This is the slot written last: with writeIndex at 3, (3 + 3) % 4 is 2. Its information
    // replaces that of the damaged granule for the stages that follow.
    info = c.slots[(c.writeIndex + 3) % 4].info;
    for (unsigned b = 0; b < 22; ++b) {
        const unsigned start = edges[b], end = edges[b + 1];
        // Written as a negated test so that a NaN energy also ends in silence.
        if (!(c.bandEnergy[b] > 0.0f)) {
            for (unsigned k = start; k < end; ++k)
                spectrum[k] = 0.0f;
            continue;
        }
        float sum = 0.0f;
        for (unsigned k = start; k < end; ++k) {
            float v;
            // The lowest band keeps its stored magnitudes and gets random signs only, while higher
            // bands become noise between -0.5 and 0.5.
            if (b == 0)
                v = RandomSignBit() ? c.mean[k] : -c.mean[k];
            else
                v = static_cast<float>(SubtractiveRandom() - 0.5);
            spectrum[k] = v;
            sum += v * v;
        }
        if (sum != 0.0f) {
            // Brings the noise to the stored energy: with an energy of 8 and a sum of 2 the factor
            // is sqrt(4) = 2.
            const float scale = std::sqrt(c.bandEnergy[b] / sum);
            for (unsigned k = start; k < end; ++k)
                spectrum[k] *= scale;
        }
    }
    for (unsigned k = edges[22]; k < 576; ++k)
        spectrum[k] = 0.0f;
}

// Returns how many lines the caller should treat as possibly non-zero. For a concealed granule
// that is a fixed number of subbands of 18 lines, since the incoming count describes damaged data.
unsigned SpectralConcealment::Process(bool bad, MpegVersion version, unsigned sampleRateIndex,
                                      GranuleChannelInfo& info, float spectrum[576],
                                      unsigned channel, unsigned nonZeroLines) {
    Channel& c = channels_[channel & 1];
    const uint16_t* edges = BandEdgesFor(version, sampleRateIndex).longEdges;
    if (!bad) {
        Store(c, info, spectrum);
        return nonZeroLines;
    }
    Conceal(c, edges, info, spectrum);
    return kConcealedSubbands * 18;
}

} // namespace pylo::mp3core
