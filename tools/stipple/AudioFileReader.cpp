#include "tools/stipple/AudioFileReader.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/stipple/Interruption.h"
#include "tools/stipple/SoundLibrary.h"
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

// Bytes per frame and channel of the uncompressed encodings, to turn a data
// chunk's size into frames.
constexpr struct {
    int code;
    int bytes;
} sampleSizes[] = {
    {SF_FORMAT_PCM_U8, 1}, {SF_FORMAT_PCM_S8, 1}, {SF_FORMAT_PCM_16, 2}, {SF_FORMAT_PCM_24, 3},
    {SF_FORMAT_PCM_32, 4}, {SF_FORMAT_FLOAT, 4},  {SF_FORMAT_DOUBLE, 8},
};

// libsndfile's messages for the common failures tell a user little; these
// say what is wrong with the file.
constexpr struct {
    int code;
    const char* text;
} libraryErrors[] = {
    {SF_ERR_UNRECOGNISED_FORMAT, "not a sound file that stipple reads (WAV, AIFF or FLAC)"},
    {SF_ERR_MALFORMED_FILE, "damaged: its header does not describe its contents"},
    {SF_ERR_UNSUPPORTED_ENCODING, "its samples are stored in an encoding stipple cannot read (such as a "
                                  "compressed WAV); convert it to PCM or float first"},
};

std::string problemText(SNDFILE* file)
{
    int code = sf_error(file);
    for (const auto& known : libraryErrors)
        if (known.code == code)
            return known.text;
    return std::string("damaged or in a form stipple cannot read (the library says: ") + sf_strerror(file) +
           ")";
}

template <typename Table> auto lookUp(const Table& table, int code) -> decltype(std::begin(table)->text)
{
    for (const auto& entry : table)
        if (entry.code == code)
            return entry.text;
    return {};
}

// The number after label in libsndfile's log of the header, or -1.
long long logNumber(const std::string& log, const std::string& label)
{
    std::string::size_type at = log.find(label);
    if (at == std::string::npos)
        return -1;
    return std::atoll(log.c_str() + at + label.size());
}

} // namespace

AudioFileReader::AudioFileReader(const std::string& path)
{
    std::unique_lock<std::mutex> opening(soundLibraryOpening());
    if (path == "-") {
        shownName = "standard input";
        file = sf_open_fd(STDIN_FILENO, SFM_READ, &info, SF_FALSE);
    } else {
        shownName = path;
        // libsndfile words these as system errors; the plain reason reads better.
        struct stat status;
        if (stat(path.c_str(), &status) != 0)
            throw ToolError(path + ": " + std::strerror(errno));
        if (S_ISDIR(status.st_mode))
            throw ToolError(path + ": is a folder, not a sound file");
        file = sf_open(path.c_str(), SFM_READ, &info);
    }
    if (!file)
        throw ToolError(shownName + ": " + problemText(nullptr));
    opening.unlock();
    if (!lookUp(readableContainers, info.format & SF_FORMAT_TYPEMASK)) {
        sf_close(file);
        throw ToolError(shownName + ": unsupported format; stipple reads WAV, AIFF and FLAC");
    }
    if (info.channels != 1 && info.channels != 2) {
        sf_close(file);
        throw ToolError(shownName + ": " + std::to_string(info.channels) +
                        " channels; stipple handles mono and stereo only");
    }
    promised = headerFrames();
}

AudioFileReader::~AudioFileReader()
{
    sf_close(file);
}

std::int64_t AudioFileReader::frames() const
{
    return info.frames == SF_COUNT_MAX ? 0 : info.frames;
}

std::int64_t AudioFileReader::headerFrames() const
{
    // libsndfile shortens the count of a WAV or AIFF file cut short to what
    // is there, and only its log of the header keeps what was promised.
    char buffer[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, buffer, sizeof buffer);
    const std::string log(buffer);
    if (log.find("(should be") == std::string::npos)
        return frames();
    if (long long comm = logNumber(log, "Frames      : "); comm >= 0)
        return comm; // AIFF
    int bytes = 0;
    for (const auto& size : sampleSizes)
        if (size.code == (info.format & SF_FORMAT_SUBMASK))
            bytes = size.bytes;
    long long data = logNumber(log, "\ndata : ");
    if (bytes > 0 && data >= 0)
        return data / (static_cast<long long>(bytes) * info.channels);
    return frames();
}

std::size_t AudioFileReader::read(float* interleaved, std::size_t maxFrames)
{
    if (brokenOff)
        return 0;
    sf_count_t got = sf_readf_float(file, interleaved, static_cast<sf_count_t>(maxFrames));
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        // A read that a signal broke off is the interruption, not a bad file.
        Interruption::check();
        // A FLAC stream that ends early loses the decoder's sync there: the
        // data ends before the header's count, which the run then reports.
        if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC || promised <= framesRead + got)
            throw ToolError(shownName + ": " + problemText(file));
        brokenOff = true;
    }
    framesRead += got;
    return static_cast<std::size_t>(got);
}

std::string AudioFileReader::formatText() const
{
    const char* container = lookUp(readableContainers, info.format & SF_FORMAT_TYPEMASK);
    const char* encoding = lookUp(encodingNames, info.format & SF_FORMAT_SUBMASK);
    return std::string(container) + ", " + (encoding ? encoding : "compressed");
}
