#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pylohost {

// The host calls the module made, in order: "Object::Operation arg arg".
class CallLog {
  public:
    void Add(const std::string& operation, const std::vector<std::string>& arguments = {});
    const std::vector<std::string>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

  private:
    std::vector<std::string> entries_;
};

// Argument texts for the log.
std::string Arg(int64_t value);
std::string Arg(const char16_t* text);
std::string Arg(const char* text);

} // namespace pylohost
