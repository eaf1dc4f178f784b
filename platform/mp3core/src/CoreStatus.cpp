/*
 * Translates status words into fixed message texts and synchroniser events into status words. The
 * two functions share no state; a word obtained from StatusForSyncEvent can be passed to
 * StatusText for display.
 */
#include "mp3core/CoreStatus.h"

namespace pylo::mp3core {
namespace {

struct StatusEntry {
    uint32_t word;
    const char* text;
};

// Searched from the top, so the first entry with a given word supplies its text. A status word
// without an entry here gets the fallback text.
constexpr StatusEntry kTexts[] = {
    {status::kOk, "(Mp3Ssc) success: no error"},
    {status::kBadParameter, "(Mp3Ssc) error: at least one parameter is wrong"},
    {status::kNoMemory, "(Mp3Ssc) error: not enough memory"},
    {status::kInvalidHandle, "(Mp3Ssc) error: invalid handle"},
    {status::kIoGeneric, "(Mp3Ssc) error: I/O - generic error"},
    {status::kIoOpen, "(Mp3Ssc) error: I/O - open failed"},
    {status::kIoClose, "(Mp3Ssc) error: I/O - close failed"},
    {status::kIoRead, "(Mp3Ssc) error: I/O - read error"},
    {status::kCrcError, "(Mp3Ssc) info: Decoder - CRC error"},
    {status::kMainDataMissing, "(Mp3Ssc) info: Decoder - not enough main data present"},
    {status::kDecoderGeneric, "(Mp3Ssc) error: Decoder - generic error"},
    {status::kWrongLayer, "(Mp3Ssc) error: Decoder - wrong MPEG layer"},
    {status::kBufferTooSmall, "(Mp3Ssc) error: Decoder - buffer is too small"},
    {status::kSyncSearched, "(Mp3Ssc) warning: Decoder - sync searched"},
    {status::kSyncLost, "(Mp3Ssc) warning: Decoder - sync lost"},
    {status::kSyncNeedData, "(Mp3Ssc) warning: Decoder - sync need data"},
    {status::kSyncEof, "(Mp3Ssc) warning: Decoder - sync eof"},
};

} // namespace

// Returns a string literal in every case, never null; the caller must not free it.
const char* StatusText(uint32_t word) {
    for (const auto& entry : kTexts)
        if (entry.word == word)
            return entry.text;
    return "(Mp3Ssc) unknown SSC";
}

uint32_t StatusForSyncEvent(SyncEvent event) {
    // NeedData and FrameIncomplete both ask for input but stay distinct: the first means still
    // searching, the second means in sync.
    switch (event) {
    case SyncEvent::Frame:
        return status::kOk;
    case SyncEvent::NeedData:
        return status::kSyncSearched;
    case SyncEvent::Lost:
        return status::kSyncLost;
    case SyncEvent::FrameIncomplete:
        return status::kSyncNeedData;
    case SyncEvent::EndOfData:
        return status::kSyncEof;
    }
    // Reached only when the value matches none of the enumerators above.
    return status::kDecoderGeneric;
}

} // namespace pylo::mp3core
