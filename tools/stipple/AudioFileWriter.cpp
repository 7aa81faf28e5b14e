#include "tools/stipple/AudioFileWriter.h"

#include "tools/stipple/ToolError.h"

AudioFileWriter::AudioFileWriter(AtomicFile& file, const OutputFormat& format, int channels, int sampleRate)
    : file(file)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format.sndfileFormat;
    if (!sf_format_check(&info))
        throw ToolError(file.target() + ": " + format.text + " cannot hold " + std::to_string(channels) +
                        " channels at " + std::to_string(sampleRate) + " Hz");
    // libsndfile keeps the descriptor open and does not close it: the
    // AtomicFile does, on commit or when it is thrown away.
    sound = sf_open_fd(file.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (!sound)
        throw ToolError("cannot write " + file.target() + ": " + sf_strerror(nullptr));
}

AudioFileWriter::~AudioFileWriter()
{
    if (sound)
        sf_close(sound);
}

void AudioFileWriter::writePcm(const std::int16_t* interleaved, std::size_t frames)
{
    check(sf_writef_short(sound, interleaved, static_cast<sf_count_t>(frames)), frames);
}

void AudioFileWriter::writePcm(const std::int32_t* interleaved, std::size_t frames)
{
    check(sf_writef_int(sound, interleaved, static_cast<sf_count_t>(frames)), frames);
}

void AudioFileWriter::writeFloat(const float* interleaved, std::size_t frames)
{
    check(sf_writef_float(sound, interleaved, static_cast<sf_count_t>(frames)), frames);
}

void AudioFileWriter::finish()
{
    SNDFILE* closing = sound;
    sound = nullptr;
    if (sf_close(closing) != 0)
        throw ToolError("cannot write " + file.target() + ": " + sf_strerror(nullptr));
}

void AudioFileWriter::check(sf_count_t written, std::size_t frames)
{
    if (written != static_cast<sf_count_t>(frames))
        throw ToolError("cannot write " + file.target() + ": " + sf_strerror(sound));
}
