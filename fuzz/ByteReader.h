// Reads a fuzzer's input as a stream of small choices; past its end every
// choice is 0, so any input is a complete, finite sequence.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool done() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    // A number from 0 to limit - 1.
    std::uint32_t below(std::uint32_t limit)
    {
        if (limit == 0)
            return 0;
        return limit <= 256 ? byte() % limit : word() % limit;
    }
    std::uint32_t word()
    {
        std::uint32_t w = 0;
        for (int k = 0; k < 4; ++k)
            w = w << 8 | byte();
        return w;
    }
    float anyFloat()
    {
        const std::uint32_t w = word();
        float f = 0.0f;
        std::memcpy(&f, &w, sizeof f);
        return f;
    }
    // Up to limit bytes, as many as the next byte says.
    std::string bytes(std::size_t limit)
    {
        const std::size_t n = std::min<std::size_t>(byte() * (limit / 255 + 1), limit);
        std::string out;
        while (out.size() < n && !done())
            out.push_back(static_cast<char>(byte()));
        return out;
    }

  private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};
