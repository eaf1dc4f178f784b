#pragma once
// What the benchmark programs share: where the build tree is, and running and
// timing whole commands.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace pylo::bench {

// The build tree, from this program's own path (<build>/bench/<program>).
inline std::string BuildDir() {
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("./bench/x");
    exe = exe.substr(0, exe.rfind('/')); // .../bench
    return exe.substr(0, exe.rfind('/'));
}

// Runs a shell command with its output discarded; true on status 0.
inline bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Seconds from `start` until now.
inline double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds one run of the command takes, or -1 when it fails.
inline double Time(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (!Run(command))
        return -1;
    return Since(start);
}

// The middle value; the mean of the two middle ones for an even count.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace pylo::bench
