/*
 * Derives the report and plot paths by swapping an audio path's extension for a fixed suffix.
 */
#include "tools/stipple/OutputNames.h"

std::string stemOf(const std::string& path)
{
    // A slash found last means no extension: "dir.x/mix" stays whole.
    std::string::size_type dot = path.find_last_of("./");
    return dot != std::string::npos && path[dot] == '.' ? path.substr(0, dot) : path;
}

std::string reportPathFor(const std::string& audioPath)
{
    return stemOf(audioPath) + "-report.txt";
}

std::string plotPathFor(const std::string& audioPath)
{
    return stemOf(audioPath) + "-spectrum.png";
}
