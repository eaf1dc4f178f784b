/*
 * Reads a whole audio file through a libmpg123 handle that lives only within the call and returns
 * interleaved float samples. When no handle can be made or the file does not open, the result is
 * empty and rate and channels keep the caller's values.
 */
#pragma once
#include <mpg123.h>

#include <string>
#include <vector>

namespace coretest {

// Decodes a file with libmpg123 to float, gapless handling off.
inline std::vector<float> DecodeWithPeer(const std::string& path, long& rate, int& channels) {
    std::vector<float> out;
    mpg123_init();
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh)
        return out;
    mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
    // Clearing the format table first leaves 32-bit float as the only output encoding, which the
    // cast in the read loop relies on.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
        int encoding = 0;
        mpg123_getformat(mh, &rate, &channels, &encoding);
        std::vector<unsigned char> buffer(65536);
        size_t done = 0;
        int rc;
        // The final read may end the stream and still deliver bytes; done > 0 lets them be
        // appended before the break.
        while ((rc = mpg123_read(mh, buffer.data(), buffer.size(), &done)) == MPG123_OK ||
               rc == MPG123_NEW_FORMAT || done > 0) {
            const float* f = reinterpret_cast<const float*>(buffer.data());
            out.insert(out.end(), f, f + done / sizeof(float));
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
                break;
        }
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return out;
}

} // namespace coretest
