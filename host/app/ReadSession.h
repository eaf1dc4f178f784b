#pragma once
#include "pylohost/HostFileFormat.h"
#include "pylohost/HostRequests.h"
#include "pylohost/HostSession.h"
#include "pylohost/ModuleLibrary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pylohost::app {

// One file read through the module as the host application does it: start-up
// (0), open (5) and describe (6); then reads (7) and tag regions (10); the
// destructor closes the reader (12) and shuts the module down (2).
class ReadSession {
  public:
    explicit ReadSession(const ModuleLibrary& module);
    ~ReadSession();
    ReadSession(const ReadSession&) = delete;
    ReadSession& operator=(const ReadSession&) = delete;

    // Opens and describes the file; false when the open failed.
    bool Open(const std::string& path);
    int32_t Describe();
    // Reads up to `count` frames from `start` into `request` (status of 7).
    int32_t Read(uint64_t start, int32_t count, HostReadRequest& request);
    int32_t ReadRegion(uint64_t kind, uint64_t offset, uint64_t count, std::vector<uint8_t>& bytes);
    // Every "error:" and then every "warning:" text the module showed.
    void PrintMessages() const;

    HostSession session;
    HostOpenRequest open{session};
    HostFileFormat format{session};
    int32_t openStatus = -1;

  private:
    const ModuleLibrary& module_;
    bool started_ = false;
};

} // namespace pylohost::app
