#pragma once
#include "zorcore/Export.h"

#include <memory>
#include <string>

namespace tesscore {

// Conditional code profiling. This build records nothing: profiling is never
// switched on and a section costs nothing beyond its construction.
class ZOR_API ProfileLogger {
  public:
    explicit ProfileLogger(std::string label) : label_(std::move(label)) {}
    const std::string& Label() const { return label_; }

  private:
    std::string label_;
};

ZOR_API std::unique_ptr<ProfileLogger> CreateNewProfileLogger(const char* label);
ZOR_API bool IsConditionalProfiling();

// A profiled section for the lifetime of the object; logger may be null.
class ProfileSection {
  public:
    explicit ProfileSection(ProfileLogger* logger) : logger_(logger) {}
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

  private:
    [[maybe_unused]] ProfileLogger* logger_;
};

} // namespace tesscore
