#include "tools/stipple/AudioFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "tools/stipple/SoundLibrary.h"
#include "tools/stipple/ToolError.h"

namespace {

bool isPipe(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

bool isRegularFile(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

AudioFileWriter::AudioFileWriter(int fd, std::string shownName, const OutputFormat& format, int channels,
                                 int sampleRate)
    : name(std::move(shownName)), fd(fd), regularFile(isRegularFile(fd))
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format.sndfileFormat;
    if (!sf_format_check(&info))
        throw ToolError(name + ": " + format.text + " cannot hold " + std::to_string(channels) +
                        " channels at " + std::to_string(sampleRate) + " Hz");
    if (!format.streams && isPipe(fd))
        throw ToolError(name + " is a pipe, and " + format.text.substr(0, format.text.find(',')) +
                        " must go back to its header at the end; use --type flac, or redirect into a file");
    // libsndfile keeps the descriptor open and does not close it.
    std::lock_guard<std::mutex> opening(soundLibraryOpening());
    errno = 0;
    if (isPipe(fd)) {
        pipe = std::make_unique<PipeSink>(fd);
        pipeCallbacks = PipeSink::callbacks();
        sound = sf_open_virtual(&pipeCallbacks, SFM_WRITE, &info, pipe.get());
    } else {
        sound = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    }
    if (!sound)
        throw ToolError("cannot write " + name + ": " +
                        (errno ? std::strerror(errno) : sf_strerror(nullptr)));
    // A float file's PEAK chunk carries the time of writing: without it, the
    // same run writes the same bytes.
    sf_command(sound, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

AudioFileWriter::~AudioFileWriter()
{
    if (sound)
        sf_close(sound);
}

void AudioFileWriter::writePcm(const std::int16_t* interleaved, std::size_t frames)
{
    errno = 0;
    check(sf_writef_short(sound, interleaved, static_cast<sf_count_t>(frames)), frames);
}

void AudioFileWriter::writePcm(const std::int32_t* interleaved, std::size_t frames)
{
    errno = 0;
    check(sf_writef_int(sound, interleaved, static_cast<sf_count_t>(frames)), frames);
}

void AudioFileWriter::writeFloat(const float* interleaved, std::size_t frames)
{
    errno = 0;
    check(sf_writef_float(sound, interleaved, static_cast<sf_count_t>(frames)), frames);
}

void AudioFileWriter::finish()
{
    SNDFILE* closing = sound;
    sound = nullptr;
    int error = sf_error(closing);
    errno = 0;
    // Closing writes the header, and the encoder its last frames.
    int closed = sf_close(closing);
    int systemError = pipe && pipe->failure() ? pipe->failure() : errno;
    if (error == SF_ERR_NO_ERROR)
        error = closed;
    if (error != SF_ERR_NO_ERROR)
        throw ToolError("cannot write " + name + ": " +
                        (systemError ? std::strerror(systemError) : sf_error_number(error)));
}

void AudioFileWriter::check(sf_count_t written, std::size_t frames)
{
    if (written != static_cast<sf_count_t>(frames)) {
        // libsndfile reports a failed write as "System error"; errno says which.
        int systemError = pipe && pipe->failure() ? pipe->failure() : errno;
        throw ToolError("cannot write " + name + ": " +
                        (systemError ? std::strerror(systemError) : sf_strerror(sound)));
    }
    // A file is flushed to the disk before it goes in place; starting the
    // disk's work as the data comes keeps that last wait short.
    if (regularFile)
        sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}
