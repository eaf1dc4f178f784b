#pragma once

#include <cstdint>

namespace pylo::host {

// The module's one entry point: selector, handle, host object -> status.
using PyloInterfaceFunction = int32_t (*)(int32_t selector, void* handle, void* hostObject);
constexpr const char* kPyloInterfaceName = "PyloInterface";

// Status codes returned to the host.
enum Status : int32_t {
    kOk = 0,
    kFailed = -1,
    kUnknownSelector = -2,
    kUnsupported = -3,
    kBadRegionKind = -5,
    kMissingArgument = -6,
    kFormatChanged = -8,
    kDecodeFailed = -9,
    kEncodeFailed = -10,
};

// The selectors of PyloInterface, named after the operation each one calls
// (by its number where the host gives it no other meaning).
enum Selector : int32_t {
    kSelectorStartup = 0,
    kSelector1 = 1,
    kSelectorShutdown = 2,
    kSelector3 = 3,
    kSelector4 = 4,
    kSelectorOpenForRead = 5,
    kSelectorDescribeFile = 6,
    kSelectorReadSamples = 7,
    kSelector8 = 8,
    kSelector9 = 9,
    kSelectorReadTagRegion = 10,
    kSelector11 = 11,
    kSelectorCloseReader = 12,
    kSelectorDefaultWriteFormat = 13,
    kSelectorNegotiateExportFormat = 14,
    kSelectorRunSettingsDialog = 15,
    kSelectorWithoutOperation = 16,
    kSelectorBeginWrite = 17,
    kSelectorWriteSamples = 18,
    kSelectorEndWrite = 19,
};
constexpr int32_t kLastSelector = kSelectorEndWrite;

// Sample-type codes of format objects, and their short forms.
enum SampleType : int32_t { kSampleU8 = 10, kSample16 = 20, kSample24 = 30, kSampleFloat = 40 };
constexpr int32_t ShortSampleType(int32_t code) {
    return code == 10 ? 1 : code == 20 ? 2 : code == 30 ? 3 : code == 40 ? 4 : 0;
}

// Metadata chunk types (GUID texts) of the ID3 tags.
constexpr const char* kId3v2TagChunkType = "4E90DB4D-FA57-4BE3-87FF-C841090BF8D3";
constexpr const char* kId3v1TrailerChunkType = "9DF32EEE-CB52-4BA0-B6F9-3D29AC9F14A0";

} // namespace pylo::host
