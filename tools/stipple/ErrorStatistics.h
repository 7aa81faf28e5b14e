// The error the effect added (output minus input), measured in steps of the
// word length over the frames it dithered.
#pragma once

#include <cstdint>

class ErrorStatistics {
  public:
    explicit ErrorStatistics(int wordBits);

    void add(float input, float output);

    std::uint64_t samples() const { return count; }
    // Root mean square of the whole error, its mean (the bias, a constant
    // offset) and the noise: the error with the bias taken out.
    double totalRms() const;
    double bias() const;
    double noiseRms() const;
    double peak() const { return largest; }

  private:
    double stepsPerUnit;
    std::uint64_t count = 0;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    double largest = 0.0;
};
