/*
 * Reads a whole state chunk into memory and accepts it by its size alone; the content is not
 * looked at.
 */
#include "tools/stipple/ChunkFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "driver/PluginHost.h"
#include "tools/stipple/ToolError.h"

std::vector<std::uint8_t> readChunkFile(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw ToolError(path + ": " + std::strerror(errno));
    // One byte more than the largest chunk tells an oversized file apart.
    std::vector<std::uint8_t> bytes(PluginHost::bankChunkSize + 1);
    // A short read is normal here, so ferror tells a failure from the end of the file.
    std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()))
        throw ToolError(path + ": cannot be read");
    // A file of 400 bytes reads as 305 and matches neither size.
    if (size != PluginHost::programChunkSize && size != PluginHost::bankChunkSize)
        throw ToolError(path + ": not a state chunk; it holds " +
                        std::to_string(PluginHost::programChunkSize) + " bytes (a program) or " +
                        std::to_string(PluginHost::bankChunkSize) + " (a bank)");
    bytes.resize(size);
    return bytes;
}
