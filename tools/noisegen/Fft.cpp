/*
 * Precomputes the twiddle factors and the bit-reversed order once per length, then transforms data
 * in place by reordering it and merging ever larger halves. A transform only reads these tables,
 * so one object serves many blocks. The data must hold at least as many values as the length.
 */
#include "Fft.h"

#include <cmath>
#include <utility>

Fft::Fft(int length) : size(length), twiddles(length / 2), bitReversed(length)
{
    const double pi = std::acos(-1.0);
    for (int k = 0; k < size / 2; ++k)
        twiddles[k] = std::polar(1.0, -2.0 * pi * k / size);
    int bits = 0;
    while ((1 << bits) < size)
        ++bits;
    for (int i = 0; i < size; ++i) {
        int r = 0;
        // Mirrors the low bits of i: at length 8, index 1 (001) becomes 4 (100).
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        bitReversed[i] = r;
    }
}

void Fft::transform(std::vector<std::complex<double>>& data, bool inverse) const
{
    // Swapping only when i is the smaller index handles each pair once; a second swap would undo
    // the first.
    for (int i = 0; i < size; ++i)
        if (i < bitReversed[i])
            std::swap(data[i], data[bitReversed[i]]);
    for (int half = 1; half < size; half *= 2) {
        // The one table serves all stages: at length 8 with half 2 the stride is 2, so k uses
        // entries 0 and 2.
        const int stride = size / (2 * half);
        for (int start = 0; start < size; start += 2 * half) {
            for (int k = 0; k < half; ++k) {
                std::complex<double> w = twiddles[k * stride];
                if (inverse)
                    w = std::conj(w);
                const std::complex<double> t = w * data[start + k + half];
                // The difference is written first because it needs the old value that the next
                // line overwrites.
                data[start + k + half] = data[start + k] - t;
                data[start + k] += t;
            }
        }
    }
}
