// State chunk files: the bytes the effect hands out, stored as they are
// (a 76-byte program or a 304-byte bank).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Refuses (ToolError) a missing or unreadable file and any other size.
std::vector<std::uint8_t> readChunkFile(const std::string& path);
