// Fixtures for the tool's tests: a temporary folder per test, and small
// sound files written and read with libsndfile.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed afterwards.
class ToolFolder : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return folder + "/" + name; }
    // The names of everything in the folder, sorted.
    std::vector<std::string> entries() const;

    std::string folder;
};

struct Sound {
    int channels = 2;
    int sampleRate = 44100;
    std::vector<float> samples; // interleaved
    std::size_t frames() const { return samples.size() / channels; }
};

// format: SF_FORMAT_* container | encoding. Fails the test on error.
void writeSound(const std::string& path, int format, const Sound& sound);
// Read as libsndfile scales for reading: PCM divided by 2^(bits-1).
Sound readSound(const std::string& path);
int soundFormat(const std::string& path);
std::vector<unsigned char> fileBytes(const std::string& path);
std::string fileText(const std::string& path);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);
// The names of everything in a folder, sorted.
std::vector<std::string> entriesOf(const std::string& folder);
