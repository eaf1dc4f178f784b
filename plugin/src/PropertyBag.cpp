/*
 * Keeps numbers and texts under string keys and turns them into one line of text and back. Each
 * entry is written as key:type:value; with type 0 for a number and 1 for a text. The two kinds
 * live in separate containers, so one key can hold both a number and a text.
 */
#include "plugin/PropertyBag.h"

#include "zorcore/NumberText.h"

#include <algorithm>
#include <exception>

namespace pylo {
namespace {

using zorcore::UString;

// Empty text passes this test, so ReadNumberField then leaves the decision to ParseLong.
bool DigitsAndMinus(const UString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return c == u'-' || (c >= u'0' && c <= u'9'); });
}

// A field made of digits and minus signs that the framework reads as a number.
bool ReadNumberField(const UString& field, int32_t& value) {
    return DigitsAndMinus(field) && ParseLong(field, value);
}

} // namespace

bool ParseLong(const UString& text, int32_t& value) {
    try {
        value = zorcore::StringToNumber(text, zorcore::kNumberSigned32);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// emplace leaves an existing entry alone: the first value added under a key stays.
void PropertyBag::AddNumber(const UString& key, int32_t value) {
    numbers_.emplace(key, value);
}

void PropertyBag::AddText(const UString& key, const UString& text) {
    texts_.emplace(key, text);
}

bool PropertyBag::GetNumber(const UString& key, int32_t& value) const {
    const auto it = numbers_.find(key);
    if (it == numbers_.end()) {
        return false;
    }
    value = it->second;
    return true;
}

// GetNumber writes to its output only when the key exists, so the by-value parameter doubles as
// the result.
int32_t PropertyBag::GetNumberOr(const UString& key, int32_t defaultValue) const {
    GetNumber(key, defaultValue);
    return defaultValue;
}

UString PropertyBag::GetText(const UString& key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? UString() : it->second;
}

UString PropertyBag::ToString() const {
    UString out;
    for (const auto& [key, value] : numbers_) {
        out += key + u":0:" + zorcore::NumberToString(value) + u";";
    }
    for (const auto& [key, text] : texts_) {
        out += key + u":1:" + text + u";";
    }
    return out;
}

// For "a:0:5;b:1:x;" the first round adds a, 0, 5 and goes on at index 6. A value may contain
// colons, since after the second one just the semicolon is searched for. An unterminated last
// entry is dropped; those before it stay.
void PropertyBag::FromString(const UString& text) {
    size_t entryStart = 0;
    size_t firstColon = text.find(u':');
    while (firstColon != UString::npos) {
        const size_t secondColon = text.find(u':', firstColon + 1);
        if (secondColon == UString::npos) {
            return;
        }
        const size_t end = text.find(u';', secondColon);
        if (end == UString::npos) {
            return;
        }
        AddEntry(text.substr(entryStart, firstColon - entryStart),
                 text.substr(firstColon + 1, secondColon - firstColon - 1),
                 text.substr(secondColon + 1, end - secondColon - 1));
        entryStart = end + 1;
        firstColon = text.find(u':', entryStart);
    }
}

void PropertyBag::AddEntry(const UString& key, const UString& type, const UString& value) {
    int32_t kind = 0;
    if (value.empty() || !ReadNumberField(type, kind) || key.empty()) {
        return;
    }
    // Any type number other than 0 is stored as text, not just 1.
    if (kind != 0) {
        AddText(key, value);
        return;
    }
    int32_t number = 0;
    if (ReadNumberField(value, number)) {
        AddNumber(key, number);
    }
}

} // namespace pylo
