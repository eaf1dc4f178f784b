/*
 * Builds the text log of host calls: Arg turns values into words and Add joins them into one
 * entry.
 */
#include "pylohost/CallLog.h"

#include "zorcore/UString.h"

namespace pylohost {

void CallLog::Add(const std::string& operation, const std::vector<std::string>& arguments) {
    std::string entry = operation;
    // Add("X::Y", {"1", "2"}) stores "X::Y 1 2".
    for (const std::string& a : arguments)
        entry += " " + a;
    entries_.push_back(entry);
}

std::string Arg(int64_t value) {
    return std::to_string(value);
}

std::string Arg(const char16_t* text) {
    // Quotes keep an empty text ("") apart from a null pointer (null).
    return text ? "\"" + zorcore::ToUtf8(text) + "\"" : "null";
}

std::string Arg(const char* text) {
    return text ? "\"" + std::string(text) + "\"" : "null";
}

} // namespace pylohost
