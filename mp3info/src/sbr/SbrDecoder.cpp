/*
 * Sets up the SBR state of a low-rate stream and parses one payload per frame into two channel
 * slots. Create builds tables from the default header but leaves them marked invalid, so a
 * received header has to rebuild them first. ParseElement then checks the CRC, applies a header if
 * there is one, reads the channel data and refreshes the patches, in that order, since each step
 * relies on the state left by the one before. The headerState of a slot carries over between
 * frames and decides whether channel data can be read at all.
 */
#include "sbr/SbrDecoder.h"

#include "sbr/SbrChannelReader.h"
#include "sbr/SbrCrc.h"
#include "sbr/SbrHeaderReader.h"

#include <new>

namespace mp3info {
namespace {

// Sizes one bank and its state of two floats per tap. A failed allocation becomes false, so Create
// can return null instead of throwing.
bool SetUpBank(SbrQmfBank& bank, int32_t bands, int32_t taps, int32_t timeSlots) {
    bank.bands = bands;
    bank.taps = taps;
    bank.timeSlots = timeSlots;
    try {
        bank.state.assign(static_cast<size_t>(2 * taps), 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void InitFrameData(const SbrChannelDecoder& d, SbrFrameData& f) {
    f.grid = SbrGrid{};
    f.timeSlots = 9;
    f.numLow = d.tables.numLow;
    f.numHigh = d.tables.numHigh;
    // An odd slot count gives the extra slot to the second half. With 1152 analysis samples q is
    // 18, split into 9 and 9.
    const int32_t q = d.analysisSamples / 64;
    f.slotHalf = q / 2;
    f.slotHalf2 = q - f.slotHalf;
}

std::unique_ptr<SbrChannelDecoder> SetUpChannel(const SbrConfig& config, SbrChannelSlot& slot,
                                                double factor) {
    std::unique_ptr<SbrChannelDecoder> d(new (std::nothrow) SbrChannelDecoder);
    if (!d)
        return nullptr;
    // Factor 2 gives t = 1 and the 32-band analysis bank: 576 core samples become 1152 analysis
    // and 1152 output samples. Factor 1 gives t = 2, the 64-band bank and 576 of both.
    const int32_t t = static_cast<int32_t>(3.0 - factor);
    if (t < 1 || slot.coreRate <= 0 || slot.coreSamples <= 0)
        return nullptr;
    d->mode = config.mode;
    d->coreSamples = slot.coreSamples;
    d->analysisSamples = 2 * slot.coreSamples / t;
    d->outputSamples = static_cast<int32_t>(factor * slot.coreSamples);
    d->coreRate = slot.coreRate;
    d->outputRate = static_cast<int32_t>(factor * slot.coreRate);
    const bool halfBank = t == 1;
    if (!SetUpBank(d->analysis, halfBank ? 32 : 64, halfBank ? 320 : 640, 0) ||
        !SetUpBank(d->synthesis, 64, 640, d->outputSamples / 64))
        return nullptr;
    d->synthesis.gain = config.synthesisGain;
    d->synthesis.gain2 = config.synthesisGain2;
    // Truncation lets the values 40 to 59 through.
    if (static_cast<int32_t>(config.setupCheck * 0.05) != 2)
        return nullptr;
    // The tables come first: the frame data copies their band counts and the patches are laid out
    // from their master bands.
    if (SbrBuildTables(slot.frame.header, d->outputRate, d->tables) != 0)
        return nullptr;
    InitFrameData(*d, slot.frame);
    if (SbrSetupPatches(d->tables, d->outputRate, config, 0, d->patches) != 0)
        return nullptr;
    d->valid = true;
    return d;
}

// Rebuilds the tables of `count` slots from `first`; false when one fails.
bool RebuildSlots(SbrDecoder& dec, int first, int count) {
    bool ok = true;
    for (int s = first; s < first + count && s < 2; ++s) {
        SbrChannelSlot& slot = dec.slots[s];
        // The loop goes on after a failure, so the second slot is still attempted.
        if (!slot.decoder || SbrRebuildTables(*slot.decoder, slot.frame) != 0)
            ok = false;
    }
    return ok;
}

void ClearValid(SbrDecoder& dec, int first, int count) {
    for (int s = first; s < first + count && s < 2; ++s) {
        if (dec.slots[s].decoder)
            dec.slots[s].decoder->valid = false;
    }
}

bool SlotsValid(const SbrDecoder& dec, int first, int count) {
    for (int s = first; s < first + count && s < 2; ++s) {
        if (!dec.slots[s].decoder || !dec.slots[s].decoder->valid)
            return false;
    }
    return true;
}

// Reads and applies a header; returns an error code or kSbrOk. `rebuilt`
// tells whether the tables were rebuilt from it.
int ApplyHeader(SbrDecoder& dec, int n, int channels, pylo::bits::BitReader& r, bool& rebuilt,
                int32_t& headerStatus) {
    SbrChannelSlot& slot = dec.slots[n];
    // Kept before the reader overwrites the header, so that a failed rebuild can return to it.
    const SbrHeader previous = slot.frame.header;
    SbrReadHeader(slot.frame.header, r, channels == 2);
    // Both slots share one header, even for a single-channel element, because a table rebuild
    // covers both.
    if (n + 1 < 2)
        dec.slots[n + 1].frame.header = slot.frame.header;
    headerStatus = slot.frame.header.status;
    if (headerStatus == kSbrHeaderNone)
        return kSbrNoValidHeader;
    // A rejected header also gets here; its fields are still the earlier ones, so the tables need
    // no rebuild.
    slot.headerState = 2;
    if (headerStatus == kSbrHeaderChanged) {
        rebuilt = true;
        if (!RebuildSlots(dec, n, 2)) {
            slot.frame.header = previous;
            if (n + 1 < 2)
                dec.slots[n + 1].frame.header = previous;
            // State 1 keeps ParseElement from reading channel data until a later header sets the
            // state to 2 again. The second rebuild restores the tables that match the old header.
            slot.headerState = 1;
            if (!RebuildSlots(dec, n, 2))
                return kSbrTablesFailed;
            // Tables rebuilt from the initial values do not count as coming
            // from a received header.
            if (previous.status == kSbrHeaderNone)
                ClearValid(dec, n, 2);
        }
    }
    if (!SlotsValid(dec, n, channels))
        return kSbrNoValidHeader;
    return kSbrOk;
}

void MarkMissing(SbrDecoder& dec, int n, int channels, int32_t value) {
    for (int s = n; s < n + channels && s < 2; ++s)
        dec.slots[s].frame.missingData = value;
}

int ParseElement(SbrDecoder& dec, const SbrElementList& list, int n) {
    const int channels = list.channelMode == 2 ? 2 : 1;
    // Guarantees that slots[n + 1] exists whenever a pair is read below.
    if (n + channels > 2)
        return kSbrBadChannelMode;
    const size_t payloadBits = static_cast<size_t>(list.payloadBytes) * 8;
    pylo::bits::BitReader r(list.payload, static_cast<size_t>(list.payloadBytes));
    // Four leading bits are skipped, so the CRC flag is bit 4, its value bits 5 to 11, and the
    // checked data start at bit 12.
    r.Skip(4);
    const bool hasHeader = list.elementId == 13;
    bool usable = SbrCheckCrc(r, list.payload, channels == 2, hasHeader, dec.config);
    bool rebuilt = false;
    int32_t headerStatus = kSbrHeaderUnchanged;
    SbrChannelSlot& slot = dec.slots[n];
    if (usable) {
        if (hasHeader) {
            const int err = ApplyHeader(dec, n, channels, r, rebuilt, headerStatus);
            if (err != kSbrOk)
                return err;
        }
        if (slot.headerState == 2) {
            // An element without a header must have the same channel layout as the last header, or
            // its data would be read with the wrong syntax.
            const bool pairMode = slot.frame.header.channelMode == 2;
            if (pairMode != (channels == 2))
                return kSbrNoValidHeader;
            const bool read = channels == 2
                                  ? SbrReadChannelPair(r, slot.frame, dec.slots[n + 1].frame)
                                  : SbrReadSingleChannel(r, slot.frame);
            // The data must end in the last payload byte: 93 bits read round up to 96, which fits
            // a payload of exactly 12 bytes. A spare whole byte makes the frame unusable.
            const size_t used = (r.Position() + 7) / 8 * 8;
            usable = read && used == payloadBits;
        } else if (channels == 1) {
            SbrSkipChannel(r, slot.frame);
        }
    }
    // A rejected header marks the frame as missing even when its channel data could be read with
    // the earlier fields.
    MarkMissing(dec, n, channels, (!usable || headerStatus == kSbrHeaderRejected) ? 1 : 0);
    // Once a header has been seen, a damaged payload is only recorded as missing data and parsing
    // succeeds; before that it is an error.
    if (!usable && slot.headerState == 0)
        return kSbrNoValidHeader;
    for (int s = n; s < n + channels && !rebuilt; ++s) {
        SbrChannelSlot& c = dec.slots[s];
        if (c.decoder && c.frame.field3 != c.patchField) {
            // Stored before the attempt, so a value that fails is not tried again on each
            // following frame. The initial 0 matches the field used at set-up.
            c.patchField = c.frame.field3;
            if (SbrRebuildPatches(*c.decoder, dec.config, c.patchField) != 0)
                c.headerState = 1;
        }
    }
    return kSbrOk;
}

} // namespace

// The caller owns the result and releases it with Destroy. Until release() the unique_ptr frees a
// partly built decoder on every early return.
SbrDecoder* SbrDecoder::Create(int32_t coreRate, int32_t coreSamples, const SbrConfig& config) {
    if (coreRate > 24000)
        return nullptr;
    std::unique_ptr<SbrDecoder> dec(new (std::nothrow) SbrDecoder);
    if (!dec)
        return nullptr;
    dec->config = config;
    for (SbrChannelSlot& slot : dec->slots) {
        slot.coreRate = coreRate;
        slot.coreSamples = coreSamples;
        slot.frame = SbrFrameData{};
        if (coreRate > 24000)
            slot.frame.header.rateMode = 0;
    }
    // Needs the frames reset above: the default rateMode of 1 gives factor 2, so a 24000 Hz core
    // has a 48000 Hz output.
    const double factor = OutputRateFactor(dec.get());
    for (SbrChannelSlot& slot : dec->slots) {
        slot.decoder = SetUpChannel(dec->config, slot, factor);
        if (!slot.decoder)
            return nullptr;
        // SetUpChannel marks the decoder valid, but its tables come from default fields and not
        // from a received header.
        slot.decoder->valid = false;
        slot.headerState = 0;
    }
    return dec.release();
}

void SbrDecoder::Destroy(SbrDecoder* decoder) {
    delete decoder;
}

double SbrDecoder::OutputRateFactor(const SbrDecoder* decoder) {
    const int32_t mode = decoder->slots[0].frame.header.rateMode;
    return mode == 0 ? 1.0 : mode == 1 ? 2.0 : -1.0;
}

// Mode 3 arises when a single-channel header follows a pair header; a mono core is then reported
// as two channels.
int32_t SbrDecoder::OutputChannels(const SbrDecoder* decoder, int32_t coreChannels) {
    return decoder->slots[0].frame.header.channelMode == 3 && coreChannels == 1 ? 2 : coreChannels;
}

int SbrDecoder::ParseFrame(SbrDecoder* decoder, const SbrElementList& list) {
    int slot = 0;
    for (int32_t e = 0; e < list.count && e < 1; ++e) {
        if (list.channelMode != 0 && list.channelMode != 2)
            return kSbrBadChannelMode;
        const int err = ParseElement(*decoder, list, slot);
        if (err != kSbrOk)
            return err;
        slot += list.channelMode == 2 ? 2 : 1;
    }
    return kSbrOk;
}

int SbrDecoder::DecodeFrame(SbrDecoder* decoder, const SbrElementList& list, void*, int32_t) {
    if (list.count > 0)
        return ParseFrame(decoder, list);
    // Only the missing mark changes; headers and tables stay ready for the next frame.
    for (SbrChannelSlot& slot : decoder->slots)
        slot.frame.missingData = 1;
    return kSbrOk;
}

// Copies the new band counts into the frame data, which is all the channel readers are given. On
// failure the frame's counts and the valid flag stay untouched.
int SbrRebuildTables(SbrChannelDecoder& d, SbrFrameData& f) {
    if (SbrBuildTables(f.header, d.outputRate, d.tables) != 0)
        return 1;
    f.numLow = d.tables.numLow;
    f.numHigh = d.tables.numHigh;
    f.numNoiseBands = d.tables.numNoise;
    f.header.noiseFloorBands = d.tables.numNoise;
    f.inverseFilteringCount = 1;
    d.valid = true;
    return 0;
}

int SbrRebuildPatches(SbrChannelDecoder& d, const SbrConfig& config, int32_t extraField) {
    return SbrSetupPatches(d.tables, d.outputRate, config, extraField, d.patches);
}

} // namespace mp3info
