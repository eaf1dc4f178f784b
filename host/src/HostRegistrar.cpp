/*
 * Stores the module's startup declarations as UTF-8 and logs them in call order. Both Add methods
 * hand their arguments to Record and append its result, so a format registered twice is listed
 * twice.
 */
#include "pylohost/HostRegistrar.h"

#include "zorcore/UString.h"

namespace pylohost {

void HostRegistrar::SetInterfaceVersion(int32_t major, int32_t minor) {
    Log("SetInterfaceVersion", {Arg(major), Arg(minor)});
    versionMajor = major;
    versionMinor = minor;
}

void HostRegistrar::SetPlugInIdentity(const char* id, const char16_t* text) {
    Log("SetPlugInIdentity", {Arg(id), Arg(text)});
    // Constructing a std::string from a null pointer is not allowed, hence the test here and for
    // the name.
    classId = id ? id : "";
    name = text ? zorcore::ToUtf8(text) : "";
}

RegisteredFormat HostRegistrar::Record(const char* operation, const char16_t* text, int32_t zero,
                                       const pylo::host::ExtensionList* extensions, int32_t zero2) {
    RegisteredFormat format{text ? zorcore::ToUtf8(text) : "", {}};
    // Copied, so the entry does not depend on the module's list after the call. A null list counts
    // as empty and is logged as "[]".
    if (extensions)
        format.extensions = *extensions;
    std::string list;
    // The comma goes before every extension but the first: mp3 and mp2 become "[mp3,mp2]".
    for (const std::string& e : format.extensions)
        list += (list.empty() ? "" : ",") + e;
    Log(operation, {Arg(text), Arg(zero), "[" + list + "]", Arg(zero2)});
    return format;
}

void HostRegistrar::AddReadFormat(const char16_t* text, int32_t zero,
                                  const pylo::host::ExtensionList* extensions, int32_t zero2) {
    readFormats.push_back(Record("AddReadFormat", text, zero, extensions, zero2));
}

void HostRegistrar::AddWriteFormat(const char16_t* text, int32_t zero,
                                   const pylo::host::ExtensionList* extensions, int32_t zero2) {
    writeFormats.push_back(Record("AddWriteFormat", text, zero, extensions, zero2));
}

} // namespace pylohost
