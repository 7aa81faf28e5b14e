// The loop shared by the vector kernels. A kernel's work on a group of
// samples is one long chain of dependent steps: the noise sum in double, its
// rounding to float, the cut to whole steps. Run group by group, most of
// those steps sit waiting for the one before, and the processor must hold
// several groups of waiting steps to keep its units busy. So the loop runs
// two stages a group apart: the sum of the next group is formed while the
// current one, already summed, is cut and stored; this timed about a
// quarter faster. The inputs of a group are all read before its outputs are
// written, so in-place runs are safe.
#pragma once

// Kernel provides: width, the samples in one group; Sum, a group's rounded
// sum; sum(in, noise), that sum for the group at in and noise; and
// cut(sum, out), which stores the group's results at out. Answers the number
// of samples done, a multiple of width; the caller does the rest.
template <typename Kernel>
int runPipelined(const Kernel& kernel, const float* in, float* out, const double* noise, int count)
{
    constexpr int width = Kernel::width;
    if (count < width)
        return 0;
    typename Kernel::Sum current = kernel.sum(in, noise);
    int i = 0;
    for (; i + 2 * width <= count; i += width) {
        const typename Kernel::Sum next = kernel.sum(in + i + width, noise + i + width);
        kernel.cut(current, out + i);
        current = next;
    }
    kernel.cut(current, out + i);
    return i + width;
}
