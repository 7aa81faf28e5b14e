// The loop shared by the vector kernels.
//
// A kernel's work on a group of samples is one long chain of dependent
// steps: the noise sum in double, its rounding to float, the cut to whole
// steps. Run group by group, most of those steps sit waiting for the one
// before. So the loop runs the stages one ahead: the sums of the next stage
// are formed while the current one, already summed, is cut and stored. No
// sample goes the scalar way for being at the end of a run: either the run
// starts with a first group of eight that overlaps the stages and ends with
// groups of eight, or its last stage is moved back to end with the run.
//
// A kernel's fast cut is exact only for some v (for all finite v, or while
// |v| < 2^24). Each stage keeps the span of its lanes' v; a stage that holds
// one the cut cannot take goes through ditherSample instead, before
// anything of it is stored, so that runs in place stay safe: the inputs of a
// stage are all read before its outputs are written.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>

#include "dsp/DitherKernels.h"
#include "dsp/StreamAhead.h"

// Kernel provides: keepsConstants, whether it reads its constants from the
// setting (see prepareKernel); endsWithLastStage, whether its runs end with
// their last stage moved back (see ditherUnits) or start after a first group
// (see ditherLanesFromTheHead); Reg, a register of width samples' v;
// value(lane, i), v of the samples from i on; Span, what a kernel keeps of
// the size of some v: span(v), widest(a, b) and cuttable(span), true when
// put cuts every v of the span exactly; put(out, v), which cuts v to whole
// steps and stores the results at out. Its SignalTest (see SignalScan.h)
// also provides hits(p), a register marking the samples from p on that
// count as signal, either(a, b) and lanes(marks), a mask of the marked
// lanes: a run that scans for the gate marks each group as it reads it.
//
// The lanes are read from a copy of their own, which no store can reach:
// the kernels' vector stores may alias anything, so through the caller's
// array every store would read the pointers again. Samples that go through
// ditherSample go there with the caller's lanes.
// One pointer read with a load of its own. Copied as whole structures, the
// lanes went through 16-byte moves whose halves the run then read back one
// by one, and every call waited for those stores to reach the loads: about
// a fifth of a 64-frame call.
template <typename T> T* loadOnce(T* const& pointer)
{
    return __atomic_load_n(&pointer, __ATOMIC_RELAXED);
}

template <typename Kernel, int laneCount> struct DitherRunState {
    DitherRunState(const Kernel& kernel, const DitherLane* lanes, const DitherStep& step,
                   const typename Kernel::SignalTest* test)
        : kernel(kernel), callerLanes(lanes), step(step), test(test)
    {
        // Unrolled with 64-bit pointers, so that the run takes them from
        // these loads in registers instead of reading its copy back from
        // memory: a short call waits on that chain before its first sum.
        // (With 32-bit pointers GCC then merges a lane's four stores into one
        // 16-byte move, which the run reads back in parts: slower.)
#if INTPTR_MAX > INT32_MAX
#pragma GCC unroll 2
#endif
        for (int lane = 0; lane < laneCount; ++lane)
            this->lanes[lane] = {loadOnce(lanes[lane].in), loadOnce(lanes[lane].out),
                                 loadOnce(lanes[lane].noise), loadOnce(lanes[lane].terms)};
    }
    // Asks for the samples ahead of frames [i, i + count), reading and
    // writing. Buffers far beyond the caches then stream at the memory's
    // pace: the processor's own prefetching alone left about a fifth more
    // time than a copy of the same bytes. In the caches it only costs time.
    // The outputs take ordinary stores: with the kernel's work between them,
    // stores past the caches measured slower here (256-bit ones on 64-byte
    // aligned lines 5 to 13 % slower, 128-bit ones about twice the time).
    [[gnu::always_inline]] void prefetch(int i, int count) const
    {
        for (int lane = 0; lane < laneCount; ++lane) {
            stream_ahead::ask<false>(lanes[lane].in, i, count);
            stream_ahead::ask<true>(lanes[lane].out, i, count);
        }
    }

    const Kernel& kernel;
    DitherLane lanes[laneCount];
    const DitherLane* callerLanes;
    const DitherStep& step;
    const typename Kernel::SignalTest* test; // set when the run scans for the gate
};

// Where a scanning run last read a signal: the group that started at
// frame `at`, and the mask of its frames that hold one.
struct SignalSeen {
    int at = -1;
    unsigned frames = 0;
    int lastFrame() const { return frames == 0 ? -1 : at + 31 - __builtin_clz(frames); }
};

template <typename Kernel, int laneCount, int regsPerLane> struct DitherGroup {
    static constexpr int frames = regsPerLane * Kernel::width;
    using Run = DitherRunState<Kernel, laneCount>;

    void load(const Run& run, int i)
    {
        for (int lane = 0; lane < laneCount; ++lane)
            for (int r = 0; r < regsPerLane; ++r)
                v[lane][r] = run.kernel.value(run.lanes[lane], i + r * Kernel::width);
    }

    // The same, noting in seen where the group holds a signal.
    void load(const Run& run, int i, SignalSeen& seen)
    {
        load(run, i);
        static_assert(frames <= 32, "a group's frames fit one mask");
        unsigned found = 0;
        for (int r = 0; r < regsPerLane; ++r) {
            auto marks = run.test->hits(run.lanes[0].in + i + r * Kernel::width);
            for (int lane = 1; lane < laneCount; ++lane)
                marks = Kernel::SignalTest::either(
                    marks, run.test->hits(run.lanes[lane].in + i + r * Kernel::width));
            found |= Kernel::SignalTest::lanes(marks) << (r * Kernel::width);
        }
        if (found != 0)
            seen = {i, found};
    }

    bool cuttable() const
    {
        typename Kernel::Span size = Kernel::span(v[0][0]);
        for (int lane = 0; lane < laneCount; ++lane)
            for (int r = 0; r < regsPerLane; ++r)
                if (lane + r > 0)
                    size = Kernel::widest(size, Kernel::span(v[lane][r]));
        return Kernel::cuttable(size);
    }

    // Frames i to i + frames - 1, cut by the kernel.
    void put(const Run& run, int i) const
    {
        for (int lane = 0; lane < laneCount; ++lane)
            for (int r = 0; r < regsPerLane; ++r)
                run.kernel.put(run.lanes[lane].out + i + r * Kernel::width, v[lane][r]);
    }

    // The same, or through ditherSample from frame `from` on when the group
    // cannot be cut exactly (the frames before `from` are already done).
    void store(const Run& run, int i, int from) const
    {
        if (cuttable())
            put(run, i);
        else
            ditherLanesScalar(run.callerLanes, laneCount, from, i + frames - from, run.step);
    }

    typename Kernel::Reg v[laneCount][regsPerLane];
};

// A run of fewer than eight frames, as one group of eight with zeros after it.
// Kept out of line, so that the runs of whole groups hold their lanes in
// registers.
template <typename Kernel, int laneCount, bool scanning>
[[gnu::noinline]] int ditherPadded(const Kernel& kernel, const DitherLane* lanes, int count,
                                   const DitherStep& step, const typename Kernel::SignalTest* test)
{
    using Group = DitherGroup<Kernel, laneCount, 8 / Kernel::width>;
    float in[laneCount][Group::frames], out[laneCount][Group::frames];
    double noise[laneCount][Group::frames], terms[laneCount][Group::frames];
    DitherLane padded[laneCount];
    for (int lane = 0; lane < laneCount; ++lane) {
        const DitherLane& from = lanes[lane];
        for (int k = 0; k < Group::frames; ++k) {
            in[lane][k] = k < count ? from.in[k] : 0.0f;
            noise[lane][k] = k < count ? from.noise[k] : 0.0;
            terms[lane][k] = k < count ? from.terms[k] : 0.0;
        }
        padded[lane] = {in[lane], out[lane], noise[lane], terms[lane]};
    }
    const DitherRunState<Kernel, laneCount> run(kernel, padded, step, test);
    Group group;
    SignalSeen seen;
    if constexpr (scanning)
        group.load(run, 0, seen);
    else
        group.load(run, 0);
    group.store(run, 0, 0);
    for (int lane = 0; lane < laneCount; ++lane)
        for (int k = 0; k < count; ++k)
            lanes[lane].out[k] = out[lane][k];
    return seen.lastFrame();
}

// Frames from i (a multiple of eight frames short of count) to count. With
// a first group (frames 0 to 7, loaded), it is stored once the stage or
// group after it has been loaded.
template <typename Kernel, int laneCount, int stageRegs, bool streaming, bool scanning, bool withFirst>
void ditherStages(const DitherRunState<Kernel, laneCount>& run, int i, int count,
                  const DitherGroup<Kernel, laneCount, 8 / Kernel::width>& first, SignalSeen& seen)
{
    const auto load = [&](auto& group, int at) {
        if constexpr (scanning)
            group.load(run, at, seen);
        else
            group.load(run, at);
    };
    using Stage = DitherGroup<Kernel, laneCount, stageRegs>;
    using Group = DitherGroup<Kernel, laneCount, 8 / Kernel::width>;
    const int firstEnd = withFirst ? Group::frames : 0; // what the first group covers
    bool firstPending = withFirst;
    const auto storeFirst = [&] {
        if (withFirst && firstPending)
            first.store(run, 0, 0);
        firstPending = false;
    };
    while (count - i >= Stage::frames) {
        Stage current;
        load(current, i);
        storeFirst();
        for (; i + 2 * Stage::frames <= count; i += Stage::frames) {
            Stage next;
            load(next, i + Stage::frames);
            if constexpr (streaming)
                run.prefetch(i, Stage::frames);
            if (!current.cuttable())
                break;
            current.put(run, i);
            current = next;
        }
        current.store(run, i, std::max(i, firstEnd));
        i += Stage::frames;
    }
    for (; i < count; i += Group::frames) {
        Group group;
        load(group, i);
        storeFirst();
        group.store(run, i, std::max(i, firstEnd));
    }
}

// Stages of stageRegs registers per lane (eight frames or more), then
// groups of eight frames. A run that does not split into whole groups starts
// with one more group, frames 0 to 7, which is stored only once the stage or
// group after it (which overlaps it) has read its inputs: in place, every
// group reads only inputs, and the overlap is written twice with the same
// values. The loop over the stages makes no call, so that the stages in
// flight and the constants stay in registers: a stage that cannot be cut
// leaves it, goes through ditherSample, and the loop starts again after it.
template <typename Kernel, int laneCount, int stageRegs, bool streaming, bool scanning>
int ditherLanesFromTheHead(const DitherRunState<Kernel, laneCount>& run, int count)
{
    using Stage = DitherGroup<Kernel, laneCount, stageRegs>;
    using Group = DitherGroup<Kernel, laneCount, 8 / Kernel::width>;
    static_assert(Stage::frames >= Group::frames, "a stage covers the first group's overlap");
    const int head = count % Group::frames;
    Group first;
    SignalSeen seen;
    if (head == 0) {
        ditherStages<Kernel, laneCount, stageRegs, streaming, scanning, false>(run, 0, count, first, seen);
    } else {
        if constexpr (scanning)
            first.load(run, 0, seen);
        else
            first.load(run, 0);
        ditherStages<Kernel, laneCount, stageRegs, streaming, scanning, true>(run, head, count, first, seen);
    }
    return seen.lastFrame();
}

// Units (stages, or groups of eight frames) one after the other from frame
// 0, the last moved back to end with the run (so it may cover frames that
// the one before it covers too). Each is loaded before the one before it is
// cut and stored, so that its sums are formed meanwhile, and in place every
// unit reads only inputs: an overlap is written twice with the same values.
// A unit that cannot be cut goes through ditherSample from `done` on (the
// frames before are stored already). Runs that scan for the gate take the
// other form (see ditherLanes).
template <typename Unit, typename Kernel, int laneCount, bool streaming>
void ditherUnits(const DitherRunState<Kernel, laneCount>& run, int count)
{
    constexpr int frames = Unit::frames;
    const auto load = [&](Unit& unit, int at) {
        unit.load(run, at);
        if constexpr (streaming)
            run.prefetch(at, frames);
    };
    // Where the unit after the one at `at` starts, or -1 after the last.
    const auto after = [count](int at) {
        return at + frames >= count ? -1 : std::min(at + frames, count - frames);
    };
    int i = 0;
    int done = 0;         // frames stored
    Unit current, next{}; // (next set: GCC cannot tell that it is loaded whenever it is read)
    load(current, i);
    for (;;) {
        // The loop makes no call: what it holds stays in registers.
        int at = after(i);
        for (; at >= 0; at = after(i)) {
            load(next, at);
            if (!current.cuttable())
                break;
            current.put(run, i);
            done = i + frames;
            i = at;
            current = next;
        }
        // The last unit, or one that cannot be cut.
        current.store(run, i, std::max(i, done));
        if (at < 0)
            return;
        done = i + frames;
        i = at;
        current = next;
    }
}

// A kernel that keepsConstants has them built once, in the setting's bytes;
// any other builds them on the stack for each run.
template <typename Kernel> void prepareKernel(DitherSetting& setting)
{
    static_assert(sizeof(Kernel) <= sizeof(DitherConstants) && alignof(Kernel) <= alignof(DitherConstants),
                  "the kernel's constants fit the setting's bytes");
    static_assert(std::is_trivially_copyable_v<Kernel>, "a setting is copied as bytes");
    if constexpr (Kernel::keepsConstants)
        new (setting.constants.bytes) Kernel(setting.step);
}

template <typename Kernel> decltype(auto) kernelFor(const DitherSetting& setting)
{
    if constexpr (Kernel::keepsConstants)
        return *std::launder(reinterpret_cast<const Kernel*>(setting.constants.bytes));
    else
        return Kernel(setting.step);
}

// Stages of stageRegs registers per lane (eight frames or more) over the
// run. A run shorter than eight frames goes as one group padded with zeros.
// A run that scans for the gate starts after a first group with every
// kernel: with the scan, the form that ends with the last stage measured a
// sixth slower. On 64-bit targets each kind of run is a function of its
// own, which sets up only what that kind needs: inlined into one function
// with the other kinds, a 64-frame pair took 6 to 8 % longer. (On 32-bit
// x86 the extra call measured slower.)
template <typename Kernel, int laneCount, int stageRegs, bool streaming, bool scanning>
#if INTPTR_MAX > INT32_MAX
[[gnu::noinline]]
#endif
int ditherLanes(const Kernel& kernel, const DitherLane* lanes, int count, const DitherStep& step,
                const typename Kernel::SignalTest* test)
{
    using Stage = DitherGroup<Kernel, laneCount, stageRegs>;
    using Group = DitherGroup<Kernel, laneCount, 8 / Kernel::width>;
    if (count < Group::frames)
        return ditherPadded<Kernel, laneCount, scanning>(kernel, lanes, count, step, test);
    const DitherRunState<Kernel, laneCount> run(kernel, lanes, step, test);
    if constexpr (!Kernel::endsWithLastStage || scanning) {
        return ditherLanesFromTheHead<Kernel, laneCount, stageRegs, streaming, scanning>(run, count);
    } else {
        if (count >= Stage::frames)
            ditherUnits<Stage, Kernel, laneCount, streaming>(run, count);
        else
            ditherUnits<Group, Kernel, laneCount, streaming>(run, count);
        return -1;
    }
}

// A kernel's DitherRun: the four kinds of run as templates.
template <typename Kernel, int laneCount, int stageRegs>
int ditherRunWith(const DitherLane* lanes, int count, const DitherSetting& setting, bool streaming,
                  const SignalBits* signal)
{
    const Kernel& kernel = kernelFor<Kernel>(setting);
    const DitherStep& step = setting.step;
    if (signal == nullptr)
        return streaming ? ditherLanes<Kernel, laneCount, stageRegs, true, false>(kernel, lanes, count, step,
                                                                                  nullptr)
                         : ditherLanes<Kernel, laneCount, stageRegs, false, false>(kernel, lanes, count, step,
                                                                                   nullptr);
    const typename Kernel::SignalTest test(*signal);
    return streaming
               ? ditherLanes<Kernel, laneCount, stageRegs, true, true>(kernel, lanes, count, step, &test)
               : ditherLanes<Kernel, laneCount, stageRegs, false, true>(kernel, lanes, count, step, &test);
}
