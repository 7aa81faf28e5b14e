/*
 * Computes a sine from the frame number alone, so the position that each read moves on is the only
 * state. Both channels get the same value. Once all frames are read, further reads return 0.
 */
#include "tools/stipple/TestSignal.h"

#include <algorithm>
#include <cmath>

namespace {

std::int64_t framesOf(double seconds)
{
    return static_cast<std::int64_t>(std::llround(seconds * TestSignal::rate));
}

} // namespace

std::int64_t TestSignal::frames() const
{
    return framesOf(steadySeconds + fadeSeconds + silenceSeconds);
}

std::string TestSignal::name() const
{
    return "the built-in test signal (997 Hz at -70 dBFS, fading out into digital silence)";
}

float TestSignal::sampleAt(std::int64_t frame)
{
    const double pi = std::acos(-1.0);
    std::int64_t fadeStart = framesOf(steadySeconds);
    std::int64_t fadeEnd = framesOf(steadySeconds + fadeSeconds);
    if (frame >= fadeEnd)
        return 0.0f; // exactly zero: digital silence
    double gain = 1.0;
    // The gain falls in a straight line from 1 at frame 88200 to 0 at frame 132300; frame 110250,
    // halfway, gets 0.5.
    if (frame >= fadeStart)
        gain = 1.0 - static_cast<double>(frame - fadeStart) / static_cast<double>(fadeEnd - fadeStart);
    double amplitude = std::pow(10.0, levelDb / 20.0) * gain;
    return static_cast<float>(amplitude * std::sin(2.0 * pi * frequency * static_cast<double>(frame) / rate));
}

std::size_t TestSignal::read(float* interleaved, std::size_t maxFrames)
{
    // Cut to the frames left of the 176400 in all, so the last read may be short.
    std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(frames() - position, maxFrames));
    for (std::size_t i = 0; i < count; ++i) {
        float sample = sampleAt(position + static_cast<std::int64_t>(i));
        interleaved[2 * i] = sample;
        interleaved[2 * i + 1] = sample;
    }
    position += static_cast<std::int64_t>(count);
    return count;
}
