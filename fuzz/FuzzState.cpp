// libFuzzer target: the state path (chunk import, text entry, program rename).
#include <cstdio>
#include <cstdlib>

#include "fuzz/HostActions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string fault = runStatePath(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "state path: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
