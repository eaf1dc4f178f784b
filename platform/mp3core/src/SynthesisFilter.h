#pragma once

namespace pylo::mp3core {

// Polyphase synthesis filterbank of one channel: 32 subband samples in, 32
// PCM samples out per call, full scale 1.0.
class SynthesisFilter {
  public:
    void Reset();
    // Writes 32 samples to out[0], out[stride], ...
    void Synthesize(const float subbands[32], float* out, unsigned stride);

  private:
    unsigned offset_ = 0;
    float history_[1024] = {}; // the V vector, newest block at offset_
};

} // namespace pylo::mp3core
