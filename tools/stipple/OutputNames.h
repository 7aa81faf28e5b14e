// How the files beside an audio output are named: for mix.flac,
// mix-report.txt and mix-spectrum.png. The run and the batch read the same.
#pragma once

#include <string>

// The path without its extension: "dir.x/mix.flac" gives "dir.x/mix".
std::string stemOf(const std::string& path);
std::string reportPathFor(const std::string& audioPath);
std::string plotPathFor(const std::string& audioPath);
