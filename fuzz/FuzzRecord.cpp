// libFuzzer target: host-action sequences through the record.
#include <cstdio>
#include <cstdlib>

#include "fuzz/HostActions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string fault = runHostActions(data, size);
    // libFuzzer records an input as a finding when the process crashes, so a fault text has to end
    // in an abort.
    if (!fault.empty()) {
        std::fprintf(stderr, "host actions: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
