// The noise table is designed block by block with iterated amplitude
// adjustment: each block alternates between having exactly its share of the
// target amplitude distribution and having exactly the target magnitude
// spectrum (phases kept). The last pass ends on the spectrum, so the band
// edges are clean; flooring to whole units adds a white floor of 1/12 unit^2
// (which is also what gives the table its -0.5 mean), and a few values next
// to the bin edges are then moved by a unit or two to hit the histogram
// counts exactly.
#include "NoiseDesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numeric>

#include "Fft.h"
#include "Random.h"

namespace {

constexpr int N = kDesignBlockLength;
constexpr int kTotal = N * kDesignBlockCount;
constexpr int kBinWidth = 16;
constexpr int kLowest = -128;
constexpr int kIterations = 400;
// Closing passes that hold only the pinned samples, so the spectrum passes
// through the joining runs more closely; the histogram fix absorbs the drift.
constexpr int kPinPasses = 100;

// Entries per histogram bin of 16 units, from -128 upward.
constexpr std::array<int, 16> kBinCounts = {1297, 1488, 1625, 1704, 1870, 2136, 2582, 3675,
                                            3717, 2526, 2191, 1849, 1704, 1598, 1489, 1317};

// Block 0's opening and closing runs; the other blocks share them apart from
// their first and last samples.
constexpr std::array<int, 12> kStartRun = {-125, 112, -91, 62, -36, 13, -2, 1, -14, 35, -63, 90};
constexpr std::array<int, 12> kEndRun = {-81, 53, -28, 6, 3, -3, -12, 34, -63, 90, -113, 124};
constexpr std::array<int, 8> kFirstSamples = {-125, -125, -125, -124, -122, -123, -123, -125};
constexpr std::array<int, 8> kLastSamples = {124, 123, 125, 122, 122, 122, 122, 125};

// Power density outside the main band (0.84 to 1.0 of Nyquist), relative to
// the main band's, as bins of the 4096-point transform (bin k is k / 2048
// of Nyquist). Everything below the last band is left to the rounding floor.
struct SideBand {
    int firstBin;
    int lastBin;
    double levelDb;
};
constexpr int kMainFirstBin = 1721;
constexpr std::array<SideBand, 3> kSideBands = {{
    {1680, 1720, -27.5}, // 0.82 - 0.84
    {1639, 1679, -38.5}, // 0.80 - 0.82
    {1536, 1638, -45.0}, // 0.75 - 0.80
}};
// Lag-one correlation the main band's tilt is set for.
constexpr double kTargetLagOne = -0.95;

using Spectrum = std::vector<std::complex<double>>;

struct Pin {
    int index;
    int units;
};

std::vector<Pin> blockPins(int block)
{
    std::vector<Pin> pins;
    for (int i = 0; i < 12; ++i) {
        pins.push_back({i, i == 0 ? kFirstSamples[block] : kStartRun[i]});
        pins.push_back({N - 12 + i, i == 11 ? kLastSamples[block] : kEndRun[i]});
    }
    return pins;
}

// Power per bin (k = 0 to N/2) before scaling: a main band tilted toward its
// lower edge by `tilt`, the side bands at their levels, nothing elsewhere.
std::vector<double> bandShape(double tilt)
{
    std::vector<double> power(N / 2 + 1, 0.0);
    double mainSum = 0.0;
    for (int k = kMainFirstBin; k <= N / 2; ++k) {
        power[k] = 1.0 + tilt * (N / 2 - k) / double(N / 2 - kMainFirstBin);
        mainSum += power[k];
    }
    const double mainDensity = mainSum / (N / 2 - kMainFirstBin + 1);
    for (const SideBand& band : kSideBands)
        for (int k = band.firstBin; k <= band.lastBin; ++k)
            power[k] = mainDensity * std::pow(10.0, band.levelDb / 10.0);
    return power;
}

double lagOneOf(const std::vector<double>& power)
{
    const double pi = std::acos(-1.0);
    double sum = 0.0, weighted = 0.0;
    for (int k = 1; k <= N / 2; ++k) {
        const double w = k == N / 2 ? 1.0 : 2.0;
        sum += w * power[k];
        weighted += w * power[k] * std::cos(pi * k / (N / 2));
    }
    return weighted / sum;
}

// The tilt whose spectrum has the target lag-one correlation (bisection:
// more tilt moves power toward 0.84 and the correlation toward zero).
std::vector<double> targetShape()
{
    double low = -0.9, high = 3.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (lagOneOf(bandShape(mid)) < kTargetLagOne ? low : high) = mid;
    }
    return bandShape(0.5 * (low + high));
}

// Continuous values whose floors fill the histogram bins exactly: each bin's
// count spread evenly across its 16 units.
std::vector<double> targetQuantiles()
{
    std::vector<double> values;
    for (int bin = 0; bin < 16; ++bin) {
        const double low = kLowest + kBinWidth * bin;
        for (int i = 0; i < kBinCounts[bin]; ++i)
            values.push_back(low + kBinWidth * (i + 0.5) / kBinCounts[bin]);
    }
    return values;
}

int binOf(int units)
{
    return (units - kLowest) / kBinWidth;
}

class BlockDesigner {
  public:
    BlockDesigner(const Fft& fft, const std::vector<double>& shape) : fft(fft), shape(shape) {}

    // Continuous block whose free samples take `freeValues` (sorted) and
    // whose pins sit in the middle of their unit.
    std::vector<double> design(const std::vector<double>& freeValues, const std::vector<Pin>& pins,
                               Random& random)
    {
        double energy = 0.0;
        for (double v : freeValues)
            energy += v * v;
        for (const Pin& pin : pins)
            energy += (pin.units + 0.5) * (pin.units + 0.5);
        scaleMagnitudes(energy);

        std::vector<bool> pinned(N, false);
        for (const Pin& pin : pins)
            pinned[pin.index] = true;
        std::vector<int> freeIndex;
        for (int i = 0; i < N; ++i)
            if (!pinned[i])
                freeIndex.push_back(i);

        std::vector<double> signal(N);
        for (double& s : signal)
            s = random.gaussian();
        imposeSpectrum(signal);
        for (int pass = 0; pass < kIterations; ++pass) {
            std::sort(freeIndex.begin(), freeIndex.end(), [&](int a, int b) {
                return signal[a] < signal[b] || (signal[a] == signal[b] && a < b);
            });
            for (std::size_t r = 0; r < freeIndex.size(); ++r)
                signal[freeIndex[r]] = freeValues[r];
            for (const Pin& pin : pins)
                signal[pin.index] = pin.units + 0.5;
            imposeSpectrum(signal);
        }
        for (int pass = 0; pass < kPinPasses; ++pass) {
            for (const Pin& pin : pins)
                signal[pin.index] = pin.units + 0.5;
            imposeSpectrum(signal);
        }
        return signal;
    }

  private:
    void scaleMagnitudes(double energy)
    {
        // Parseval: sum |X|^2 = N * sum x^2; both halves of the spectrum count.
        double sum = 0.0;
        for (int k = 1; k <= N / 2; ++k)
            sum += (k == N / 2 ? 1.0 : 2.0) * shape[k];
        const double scale = N * energy / sum;
        magnitude.assign(N, 0.0);
        for (int k = 0; k <= N / 2; ++k) {
            magnitude[k] = std::sqrt(shape[k] * scale);
            magnitude[(N - k) % N] = magnitude[k];
        }
    }

    void imposeSpectrum(std::vector<double>& signal)
    {
        Spectrum x(signal.begin(), signal.end());
        fft.forward(x);
        for (int k = 0; k < N; ++k) {
            const double m = std::abs(x[k]);
            x[k] = m > 0.0 ? x[k] * (magnitude[k] / m) : std::complex<double>(magnitude[k], 0.0);
        }
        fft.inverse(x);
        for (int i = 0; i < N; ++i)
            signal[i] = x[i].real() / N;
    }

    const Fft& fft;
    const std::vector<double>& shape;
    std::vector<double> magnitude;
};

struct Sample {
    double continuous;
    int units;
    bool pinned;
};

// Moves the fewest, closest-to-the-edge samples across each bin edge until
// every bin holds its count. The flow across the edge above bin j is the
// surplus of bins 0 to j. Answers the number of samples moved.
int fixHistogram(std::vector<Sample>& samples)
{
    std::array<int, 16> have{};
    for (const Sample& s : samples)
        ++have[binOf(s.units)];
    int flow = 0, moved = 0;
    for (int edge = 0; edge < 15; ++edge) {
        flow += have[edge] - kBinCounts[edge];
        const int boundary = kLowest + kBinWidth * (edge + 1);
        const int from = flow > 0 ? edge : edge + 1;
        std::vector<Sample*> candidates;
        for (Sample& s : samples)
            if (!s.pinned && binOf(s.units) == from)
                candidates.push_back(&s);
        // Up moves take the largest values of the lower bin, down moves the
        // smallest of the upper bin.
        std::sort(candidates.begin(), candidates.end(), [&](const Sample* a, const Sample* b) {
            return flow > 0 ? a->continuous > b->continuous : a->continuous < b->continuous;
        });
        const int moves = std::abs(flow);
        for (int i = 0; i < moves; ++i)
            candidates[i]->units = flow > 0 ? boundary : boundary - 1;
        moved += moves;
    }
    return moved;
}

} // namespace

std::vector<int> designNoiseTable(std::uint64_t seed)
{
    Random random(seed);
    const Fft fft(N);
    const std::vector<double> shape = targetShape();
    const std::vector<double> quantiles = targetQuantiles();
    BlockDesigner designer(fft, shape);

    std::vector<Sample> samples(kTotal);
    double largestPinError = 0.0;
    for (int block = 0; block < kDesignBlockCount; ++block) {
        // Every eighth quantile, so each block has the whole distribution;
        // a pin takes the place of the nearest value of its own bin.
        std::vector<double> share;
        for (int r = block; r < kTotal; r += kDesignBlockCount)
            share.push_back(quantiles[r]);
        const std::vector<Pin> pins = blockPins(block);
        for (const Pin& pin : pins) {
            auto nearest = std::min_element(share.begin(), share.end(), [&](double a, double b) {
                const bool aSame = binOf(int(std::floor(a))) == binOf(pin.units);
                const bool bSame = binOf(int(std::floor(b))) == binOf(pin.units);
                if (aSame != bSame)
                    return aSame;
                return std::abs(a - pin.units - 0.5) < std::abs(b - pin.units - 0.5);
            });
            share.erase(nearest);
        }
        const std::vector<double> signal = designer.design(share, pins, random);

        for (const Pin& pin : pins)
            largestPinError = std::max(largestPinError, std::abs(signal[pin.index] - pin.units - 0.5));
        for (int i = 0; i < N; ++i) {
            const double v = signal[i];
            const int units = std::clamp(int(std::floor(v)), kLowest, -kLowest - 1);
            samples[block * N + i] = {v, units, false};
        }
        for (const Pin& pin : pins)
            samples[block * N + pin.index] = {pin.units + 0.5, pin.units, true};
    }
    const int moved = fixHistogram(samples);
    std::fprintf(stderr,
                 "noisegen: pinned samples off by at most %.2f units before pinning; "
                 "%d values moved across bin edges\n",
                 largestPinError, moved);

    std::vector<int> table(kTotal);
    for (int i = 0; i < kTotal; ++i)
        table[i] = samples[i].units;
    return table;
}
