/*
 * Gives each test a private folder and the means to fill and inspect it. SetUp creates the folder,
 * the tests build names in it and list it, and TearDown removes it with its contents. Sounds pass
 * through libsndfile as interleaved floats, while the byte functions bypass it, so a test can
 * alter a file or compare it exactly.
 */
#include "ToolFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

// mkdtemp replaces the six X characters in place, so it needs a writable buffer ending in a zero.
// A derived SetUp must call this one first, because path() relies on the folder's name.
void ToolFolder::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "stipple-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder = name.data();
}

void ToolFolder::TearDown()
{
    // With an error code remove_all reports trouble without throwing, so a failed removal does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> ToolFolder::entries() const
{
    return entriesOf(folder);
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void writeSound(const std::string& path, int format, const Sound& sound)
{
    SF_INFO info{};
    info.channels = sound.channels;
    info.samplerate = sound.sampleRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT leaves just this function, so the calling test goes on with a failure recorded.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(sound.frames())),
              static_cast<sf_count_t>(sound.frames()));
    sf_close(file);
}

Sound readSound(const std::string& path)
{
    Sound sound;
    // libsndfile expects a zeroed format when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    // ASSERT cannot be used in a function that returns a value, so a failed open is recorded and
    // an empty Sound returned.
    if (!file)
        return sound;
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_float(file, sound.samples.data(), info.frames), info.frames);
    sf_close(file);
    return sound;
}

// Gives 0 for a file that libsndfile cannot open, without failing the test by itself.
int soundFormat(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return 0;
    sf_close(file);
    return info.format;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fileText(const std::string& path)
{
    std::vector<unsigned char> bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << path;
}
