#include "Mpg123Reference.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pylo::test {

namespace {

// A handle for float output of every rate, gapless handling off.
mpg123_handle* NewHandle() {
    mpg123_init();
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h)
        return nullptr;
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0);
    return h;
}

struct PeerFormat {
    long rate = 0;
    int channels = 0;
};

// Reads an opened handle to its end, handing each block of output to `sink`;
// `end` is the result that ends a good decode (MPG123_DONE for a file,
// MPG123_NEED_MORE for fed bytes). True when the decode ended so.
bool ReadToEnd(mpg123_handle* h, int end, PeerFormat& format, const PeerSink& sink) {
    int encoding = 0;
    mpg123_getformat(h, &format.rate, &format.channels, &encoding);
    std::vector<unsigned char> buffer(65536);
    int err = MPG123_OK;
    for (;;) {
        size_t done = 0;
        err = mpg123_read(h, buffer.data(), buffer.size(), &done);
        const size_t n = done / sizeof(float);
        if (n > 0)
            sink(reinterpret_cast<const float*>(buffer.data()), n);
        if (err == MPG123_NEW_FORMAT) {
            mpg123_getformat(h, &format.rate, &format.channels, &encoding);
            continue;
        }
        if (err != MPG123_OK)
            break;
    }
    return err == end;
}

// Collects what a read hands out.
bool ReadAll(mpg123_handle* h, int end, PeerDecode& out) {
    PeerFormat format;
    const bool ok = ReadToEnd(h, end, format, [&out](const float* samples, size_t count) {
        out.samples.insert(out.samples.end(), samples, samples + count);
    });
    out.rate = format.rate;
    out.channels = format.channels;
    return ok;
}

// Hands `read` a handle fed with all of `stream`; false when no handle can
// take the bytes, else what `read` returns.
bool ReadFed(const Bytes& stream, const std::function<bool(mpg123_handle*)>& read) {
    mpg123_handle* h = NewHandle();
    if (!h)
        return false;
    bool ok = false;
    if (mpg123_open_feed(h) == MPG123_OK &&
        mpg123_feed(h, stream.data(), stream.size()) == MPG123_OK) {
        ok = read(h);
        mpg123_close(h);
    }
    mpg123_delete(h);
    return ok;
}

} // namespace

PeerDecode DecodeWithMpg123(const std::string& path) {
    PeerDecode out;
    mpg123_handle* h = NewHandle();
    if (!h)
        return out;
    if (mpg123_open(h, path.c_str()) == MPG123_OK) {
        out.ok = ReadAll(h, MPG123_DONE, out);
        mpg123_close(h);
    }
    mpg123_delete(h);
    return out;
}

PeerDecode DecodeWithMpg123(const Bytes& stream) {
    PeerDecode out;
    out.ok =
        ReadFed(stream, [&out](mpg123_handle* h) { return ReadAll(h, MPG123_NEED_MORE, out); });
    return out;
}

bool StreamWithMpg123(const Bytes& stream, const PeerSink& sink) {
    return ReadFed(stream, [&sink](mpg123_handle* h) {
        PeerFormat format;
        return ReadToEnd(h, MPG123_NEED_MORE, format, sink);
    });
}

SampleDifference Difference(const float* a, const float* b, size_t count) {
    SampleDifference d;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double e = static_cast<double>(a[i]) - b[i];
        sum += e * e;
        d.max = std::max(d.max, std::fabs(e));
    }
    d.compared = count;
    d.rms = count ? std::sqrt(sum / count) : 0;
    return d;
}

SampleDifference Difference(const std::vector<float>& a, const std::vector<float>& b) {
    return Difference(a.data(), b.data(), std::min(a.size(), b.size()));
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
