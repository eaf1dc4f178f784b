#pragma once
#include <memory>
#include <string>
#include <vector>

namespace pylo::test {

// A program run beside the test (a virtual X server, the test host with its
// window), never waited for without a time limit: one still running when
// the object goes is stopped.
class ChildProcess {
  public:
    // argv[0] is looked up on PATH; env entries are "NAME=value" set for the
    // child only. Standard output and error go to outputFile ("" discards
    // them). keepFd stays open in the child (-1 for none).
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& outputFile, int keepFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // True when the child ended within the time; exitCode is its status (or
    // 128 + the signal that ended it).
    bool Wait(double seconds, int& exitCode);
    void Stop();

  private:
    int pid_ = -1;
};

// An X server of its own (Xvfb) on a display number it picks, for the tests
// that show real windows.
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ok() const { return !name_.empty(); }
    const std::string& Problem() const { return problem_; }
    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }

  private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    std::string problem_;
};

} // namespace pylo::test
