#include "tools/stipple/OutputFormat.h"

#include <sndfile.h>
#include <strings.h>

#include "tools/stipple/ToolError.h"

namespace {

struct Container {
    const char* extension;
    int format;
    const char* name;
    int eightBitEncoding; // WAV's 8-bit PCM is unsigned by definition
    bool holdsFloat;
};

constexpr Container containers[] = {
    {".wav", SF_FORMAT_WAV, "WAV", SF_FORMAT_PCM_U8, true},
    {".aif", SF_FORMAT_AIFF, "AIFF", SF_FORMAT_PCM_S8, true},
    {".aiff", SF_FORMAT_AIFF, "AIFF", SF_FORMAT_PCM_S8, true},
    {".flac", SF_FORMAT_FLAC, "FLAC", SF_FORMAT_PCM_S8, false},
};

const Container* containerFor(const std::string& path)
{
    std::string::size_type dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return nullptr;
    for (const Container& container : containers)
        if (strcasecmp(path.c_str() + dot, container.extension) == 0)
            return &container;
    return nullptr;
}

} // namespace

OutputFormat OutputFormat::forFile(const std::string& path, int wordBits, bool asFloat)
{
    const Container* container = containerFor(path);
    if (!container)
        throw ToolError(path + ": cannot tell the output format; name it .wav, .aiff or .flac");
    if (asFloat) {
        if (!container->holdsFloat)
            throw ToolError(path + ": FLAC cannot hold 32-bit float samples");
        return {container->format | SF_FORMAT_FLOAT, 0, std::string(container->name) + ", 32-bit float"};
    }
    if (wordBits == 8)
        return {container->format | container->eightBitEncoding, 8,
                std::string(container->name) + ", 8-bit PCM"};
    if (wordBits == 16)
        return {container->format | SF_FORMAT_PCM_16, 16, std::string(container->name) + ", 16-bit PCM"};
    return {container->format | SF_FORMAT_PCM_24, 24, std::string(container->name) + ", 24-bit PCM"};
}
