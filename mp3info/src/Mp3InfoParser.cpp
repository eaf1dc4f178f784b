/*
 * Puts a C-style interface over the scanner: Create allocates a handle and its scanner, the other
 * calls reach the scanner through ScannerOf, which checks the handle's tag first, and Destroy
 * releases both. A handle that is null or lacks the tag gives -1 or null, except in LibraryInfo,
 * which returns 0 regardless.
 */
#include "mp3info/Mp3InfoParser.h"

#include "Mp3InfoScanner.h"

#include <cstring>
#include <new>

namespace mp3info {
namespace {

// Four bytes with no terminating zero, hence memcmp and memcpy with a length of 4.
constexpr char kTag[4] = {'M', 'p', '3', 'I'};

Mp3InfoScannerBase* ScannerOf(Mp3InfoHandle* handle) {
    if (!handle || std::memcmp(handle->tag, kTag, 4) != 0)
        return nullptr;
    return handle->object;
}

} // namespace

namespace Mp3InfoParser {

int Create(Mp3InfoHandle** out) {
    if (!out)
        return -1;
    *out = nullptr;
    Mp3InfoHandle* handle = new (std::nothrow) Mp3InfoHandle;
    if (!handle)
        return -1;
    handle->object = new (std::nothrow) Mp3InfoScanner;
    if (!handle->object) {
        delete handle;
        return -1;
    }
    // The tag goes in last, so a handle that carries it has a scanner behind it.
    std::memcpy(handle->tag, kTag, 4);
    *out = handle;
    return 0;
}

int Parse(Mp3InfoHandle* handle, std::FILE* stream) {
    Mp3InfoScannerBase* scanner = ScannerOf(handle);
    return scanner && scanner->Scan(stream) ? 0 : -1;
}

const Mp3FileInfo* GetInfo(Mp3InfoHandle* handle) {
    Mp3InfoScannerBase* scanner = ScannerOf(handle);
    return scanner ? scanner->GetInfo() : nullptr;
}

int Destroy(Mp3InfoHandle* handle) {
    Mp3InfoScannerBase* scanner = ScannerOf(handle);
    if (!scanner)
        return -1;
    scanner->Release();
    // A handle that is passed in again after this no longer carries the tag.
    std::memset(handle->tag, 0, sizeof handle->tag);
    handle->object = nullptr;
    delete handle;
    return 0;
}

int LibraryInfo(Mp3InfoHandle* handle, char* buffer80) {
    Mp3InfoScannerBase* scanner = ScannerOf(handle);
    if (scanner && buffer80)
        scanner->GetVersionText(buffer80, buffer80 + 40);
    return 0;
}

} // namespace Mp3InfoParser
} // namespace mp3info
