/*
 * Chooses the libsndfile format of an output from its type name or file extension, the word length
 * and the float choice. One table of containers serves both lookups, and forFile() combines the
 * entry found with a sample encoding. The result also carries the PCM width, the text for the
 * report and whether the container can be streamed.
 */
#include "tools/stipple/OutputFormat.h"

#include <sndfile.h>
#include <strings.h>

#include "tools/stipple/ToolError.h"

namespace {

struct Container {
    const char* extension;
    // Null for ".aif", which is only a second extension: the type "aiff" finds the ".aiff" entry,
    // and containerForType must skip the null before comparing.
    const char* type; // the name --type takes
    int format;
    const char* name;
    int eightBitEncoding; // WAV's 8-bit PCM is unsigned by definition
    bool holdsFloat;
    bool streams; // libsndfile writes it without going back to the header
};

constexpr Container containers[] = {
    {".wav", "wav", SF_FORMAT_WAV, "WAV", SF_FORMAT_PCM_U8, true, false},
    {".aif", nullptr, SF_FORMAT_AIFF, "AIFF", SF_FORMAT_PCM_S8, true, false},
    {".aiff", "aiff", SF_FORMAT_AIFF, "AIFF", SF_FORMAT_PCM_S8, true, false},
    {".flac", "flac", SF_FORMAT_FLAC, "FLAC", SF_FORMAT_PCM_S8, false, true},
};

const Container* containerForType(const std::string& type)
{
    for (const Container& container : containers)
        if (container.type && strcasecmp(type.c_str(), container.type) == 0)
            return &container;
    return nullptr;
}

const Container* containerForPath(const std::string& path)
{
    // Looking for a slash as well keeps a dot in a folder name from counting: "takes.wav/mix"
    // stops at the slash and has no extension.
    std::string::size_type dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return nullptr;
    for (const Container& container : containers)
        if (strcasecmp(path.c_str() + dot, container.extension) == 0)
            return &container;
    return nullptr;
}

} // namespace

bool OutputFormat::knowsType(const std::string& type)
{
    return containerForType(type) != nullptr;
}

std::string OutputFormat::extensionFor(const std::string& path, const std::optional<std::string>& type)
{
    // The type must be one that knowsType() accepts, as the entry found is used without a test.
    // The path plays no part then and may be empty.
    if (type)
        return containerForType(*type)->extension;
    const Container* container = containerForPath(path);
    // Cut from the path itself to keep the user's spelling: "Mix.WAV" gives ".WAV".
    return container ? path.substr(path.size() - std::string(container->extension).size()) : std::string();
}

OutputFormat OutputFormat::forFile(const std::string& path, int wordBits, bool asFloat,
                                   const std::optional<std::string>& type)
{
    // A given type wins over the extension, so "mix.wav" with type flac is written as FLAC.
    const Container* container = type ? containerForType(*type) : containerForPath(path);
    if (!container)
        throw ToolError(path == "-" ? "standard output (-) needs its format named: --type wav, aiff or flac"
                                    : path + ": cannot tell the output format; name it .wav, .aiff or .flac");
    const std::string name = container->name;
    // Float is settled before the word length is looked at; its pcmBits of 0 is how callers tell
    // it from PCM.
    if (asFloat) {
        if (!container->holdsFloat)
            throw ToolError(path + ": FLAC cannot hold 32-bit float samples");
        return {container->format | SF_FORMAT_FLOAT, 0, name + ", 32-bit float", container->streams};
    }
    if (wordBits == 8)
        return {container->format | container->eightBitEncoding, 8, name + ", 8-bit PCM", container->streams};
    if (wordBits == 16)
        return {container->format | SF_FORMAT_PCM_16, 16, name + ", 16-bit PCM", container->streams};
    // Any word length other than 8 or 16 ends up in 24-bit samples.
    return {container->format | SF_FORMAT_PCM_24, 24, name + ", 24-bit PCM", container->streams};
}
