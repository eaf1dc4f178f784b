#include "Mpg123Reference.h"

#include "FileBytes.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pylo::test {

PeerDecode DecodeWithMpg123(const std::string& path) {
    PeerDecode out;
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h)
        return out;
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0);
    if (mpg123_open(h, path.c_str()) == MPG123_OK) {
        int encoding = 0;
        mpg123_getformat(h, &out.rate, &out.channels, &encoding);
        std::vector<unsigned char> buffer(65536);
        for (;;) {
            size_t done = 0;
            err = mpg123_read(h, buffer.data(), buffer.size(), &done);
            const size_t n = done / sizeof(float);
            const size_t at = out.samples.size();
            out.samples.resize(at + n);
            if (n > 0)
                std::memcpy(out.samples.data() + at, buffer.data(), n * sizeof(float));
            if (err == MPG123_NEW_FORMAT) {
                mpg123_getformat(h, &out.rate, &out.channels, &encoding);
                continue;
            }
            if (err != MPG123_OK)
                break;
        }
        out.ok = err == MPG123_DONE;
        mpg123_close(h);
    }
    mpg123_delete(h);
    return out;
}

SampleDifference Difference(const float* a, const float* b, size_t count) {
    SampleDifference d;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double e = static_cast<double>(a[i]) - b[i];
        sum += e * e;
        d.max = std::max(d.max, std::fabs(e));
    }
    d.rms = count ? std::sqrt(sum / count) : 0;
    return d;
}

bool WithinFullAccuracy(const SampleDifference& d) {
    return d.rms < std::pow(2.0, -15) / std::sqrt(12.0) && d.max < std::pow(2.0, -14);
}

std::vector<float> ReadFloatFile(const std::string& path) {
    const Bytes bytes = ReadFileBytes(path);
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

} // namespace pylo::test
