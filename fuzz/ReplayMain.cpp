// stipple-fuzz-replay: runs the fuzz targets' inputs without libFuzzer, so
// that the committed corpus and every kept finding are replayed by every
// native build. Usage: stipple-fuzz-replay (--record | --state) FILE...
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/HostActions.h"

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "--record") != 0 && std::strcmp(argv[1], "--state") != 0)) {
        std::fprintf(stderr, "usage: stipple-fuzz-replay (--record | --state) FILE...\n");
        return 2;
    }
    const bool record = std::strcmp(argv[1], "--record") == 0;
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            ++failed;
            continue;
        }
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)),
                                             std::istreambuf_iterator<char>());
        const std::string fault =
            record ? runHostActions(data.data(), data.size()) : runStatePath(data.data(), data.size());
        if (!fault.empty()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], fault.c_str());
            ++failed;
        }
    }
    std::printf("%d input(s), %d failed\n", argc - 2, failed);
    return failed == 0 ? 0 : 1;
}
