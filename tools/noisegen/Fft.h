// In-place radix-2 complex FFT of a fixed power-of-two length, used by the
// table generator to move the noise blocks between time and frequency.
#pragma once

#include <complex>
#include <vector>

class Fft {
  public:
    explicit Fft(int length);
    int length() const { return size; }
    // Forward transform (e^-i); inverse is unscaled too, the caller divides by length.
    void forward(std::vector<std::complex<double>>& data) const { transform(data, false); }
    void inverse(std::vector<std::complex<double>>& data) const { transform(data, true); }

  private:
    void transform(std::vector<std::complex<double>>& data, bool inverse) const;

    int size;
    std::vector<std::complex<double>> twiddles; // e^(-2 pi i k / size), k < size / 2
    std::vector<int> bitReversed;
};
