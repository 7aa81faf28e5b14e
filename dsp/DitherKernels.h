// Vector kernels that dither a run of samples, of one channel or of both
// channels of a pair in the same loop. Each is bit-identical to ditherSample
// applied sample by sample; the engine picks the widest one the processor
// has, once.
#pragma once

#include "dsp/DitherStep.h"
#include "dsp/SignalScan.h"

// One channel's part of a run. The kernels add the noise as terms already
// scaled: noise x noiseFactor, or with stepsPerUnit too for a kernel that
// adds them in steps (exact: every factor is a power of two); the plain
// noise values serve the samples that go through ditherSample.
struct DitherLane {
    const float* in;
    float* out; // may be in itself
    const double* noise;
    const double* terms;
};

// A kernel's constants for one setting (the step and the scale as its
// registers hold them), built by the kernel when the setting changes: a run
// then starts from loads alone, with nothing to broadcast and store first.
// Aligned for the widest registers, so that no constant spans two cache
// lines (at other offsets long runs measured up to a twentieth slower). The
// alignment is not honoured everywhere (mingw's 64-bit stacks stop at 16
// bytes), so a kernel whose memory operands must be aligned builds its
// constants on the stack for each run instead.
struct alignas(32) DitherConstants {
    unsigned char bytes[96];
};

// A setting as the kernels run it.
struct DitherSetting {
    DitherStep step;
    DitherConstants constants; // built from step by the kernel's prepare
};

// Dithers count samples of every lane: one lane (a lone channel) or two (a
// pair). Streaming: the run belongs to a call far larger than the caches,
// so the kernel asks for the samples ahead of the ones it works on. With a
// signal test, the kernel also finds the gate's last signal as it reads the
// inputs and answers its frame (or -1); without one it answers -1.
using DitherRun = int (*)(const DitherLane* lanes, int count, const DitherSetting& setting, bool streaming,
                          const SignalBits* signal);

// A kernel's dither runs and the silence gate's scans at the same width.
struct DitherKernel {
    bool termsInSteps; // the terms include stepsPerUnit
    // Whether the gate tests a streamed run's last frame before the kernel
    // searches the run for the last signal: one wait for memory, worth it
    // where the kernel's search is slow in streamed runs.
    bool endFirstWhenStreaming;
    void (*prepare)(DitherSetting& setting); // builds the constants from the step
    DitherRun lone;
    DitherRun pair;
    SignalCopy copyUntilSignal;
    ZeroScan zeroTailStart;
    SilenceCopy copyIfSilent;
    SilenceStream streamSilence;
};

// The factor a kernel's noise terms are the noise times.
inline double noiseTermFactor(const DitherKernel& kernel, const DitherStep& step)
{
    return step.noiseFactor * (kernel.termsInSteps ? static_cast<double>(step.stepsPerUnit) : 1.0);
}

// The setting in which kernel runs step.
inline DitherSetting settingFor(const DitherKernel& kernel, const DitherStep& step)
{
    DitherSetting setting{step, {}};
    kernel.prepare(setting);
    return setting;
}

// Samples first to first + count - 1 of laneCount lanes through ditherSample:
// the scalar kernel, and what the vector kernels fall back to for a group
// that holds a sample they cannot cut exactly.
void ditherLanesScalar(const DitherLane* lanes, int laneCount, int first, int count, const DitherStep& step);

extern const DitherKernel kScalarKernel;
#if defined(__SSE2__)
extern const DitherKernel kSse2Kernel;
#endif
#if defined(STIPPLE_HAVE_AVX2_KERNEL)
extern const DitherKernel kAvx2Kernel; // needs AVX2 and FMA
#endif

// The fastest kernel this processor runs.
const DitherKernel& fastestDitherKernel();
