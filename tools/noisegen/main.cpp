// noisegen: designs the dither engine's noise table and block sequence.
//   noisegen FILE          writes the tables' source file
//   noisegen --check FILE  exits 1 unless FILE holds exactly what it would write
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "NoiseDesign.h"
#include "SequenceDesign.h"
#include "TableWriter.h"

namespace {

constexpr unsigned long long kNoiseSeed = 0x5717'9DE5'1A7E'0001ull;
constexpr unsigned long long kSequenceSeed = 0x5717'9DE5'1A7E'0002ull;

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: noisegen [--check] FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    const std::string text = writeTables(designNoiseTable(kNoiseSeed), designBlockSequence(kSequenceSeed));
    if (check) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream existing;
        existing << in.rdbuf();
        if (existing.str() != text) {
            std::fprintf(stderr, "%s differs from what noisegen writes\n", path);
            return 1;
        }
        return 0;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
