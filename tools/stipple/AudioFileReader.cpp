#include "tools/stipple/AudioFileReader.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

#include "tools/stipple/ToolError.h"

namespace {

struct NamedCode {
    int code;
    const char* text;
};

// The containers stipple reads, and the encodings it names in the report.
constexpr NamedCode readableContainers[] = {
    {SF_FORMAT_WAV, "WAV"},   {SF_FORMAT_WAVEX, "WAV"}, {SF_FORMAT_RF64, "WAV (RF64)"},
    {SF_FORMAT_AIFF, "AIFF"}, {SF_FORMAT_FLAC, "FLAC"},
};

constexpr NamedCode encodingNames[] = {
    {SF_FORMAT_PCM_U8, "8-bit PCM"},    {SF_FORMAT_PCM_S8, "8-bit PCM"},  {SF_FORMAT_PCM_16, "16-bit PCM"},
    {SF_FORMAT_PCM_24, "24-bit PCM"},   {SF_FORMAT_PCM_32, "32-bit PCM"}, {SF_FORMAT_FLOAT, "32-bit float"},
    {SF_FORMAT_DOUBLE, "64-bit float"},
};

const char* lookUp(const NamedCode* begin, const NamedCode* end, int code)
{
    for (const NamedCode* entry = begin; entry != end; ++entry)
        if (entry->code == code)
            return entry->text;
    return nullptr;
}

} // namespace

AudioFileReader::AudioFileReader(const std::string& path) : path(path)
{
    // libsndfile words these as system errors; the plain reason reads better.
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        throw ToolError(path + ": " + std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        throw ToolError(path + ": is a folder, not a sound file");
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        throw ToolError(path + ": " + sf_strerror(nullptr));
    if (!lookUp(std::begin(readableContainers), std::end(readableContainers),
                info.format & SF_FORMAT_TYPEMASK)) {
        sf_close(file);
        throw ToolError(path + ": unsupported format; stipple reads WAV, AIFF and FLAC");
    }
    if (info.channels != 1 && info.channels != 2) {
        sf_close(file);
        throw ToolError(path + ": " + std::to_string(info.channels) +
                        " channels; stipple handles mono and stereo only");
    }
}

AudioFileReader::~AudioFileReader()
{
    sf_close(file);
}

std::size_t AudioFileReader::read(float* interleaved, std::size_t maxFrames)
{
    sf_count_t got = sf_readf_float(file, interleaved, static_cast<sf_count_t>(maxFrames));
    if (sf_error(file) != SF_ERR_NO_ERROR)
        throw ToolError(path + ": " + sf_strerror(file));
    return static_cast<std::size_t>(got);
}

std::string AudioFileReader::formatText() const
{
    const char* container = lookUp(std::begin(readableContainers), std::end(readableContainers),
                                   info.format & SF_FORMAT_TYPEMASK);
    const char* encoding =
        lookUp(std::begin(encodingNames), std::end(encodingNames), info.format & SF_FORMAT_SUBMASK);
    return std::string(container) + ", " + (encoding ? encoding : "compressed");
}
