// A buffer handed to the effect with canary bytes around it and beyond what
// the effect may write, so that a write outside its allowance shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GuardedBuffer {
  public:
    static constexpr std::size_t kGuardBytes = 64;
    static constexpr std::uint8_t kCanary = 0xA5;

    // capacity bytes the effect sees, of which it may write the first
    // allowed; everything else, and the guards on both sides, must keep the
    // canary (or the content given with fill).
    GuardedBuffer(std::size_t capacity, std::size_t allowed);

    std::uint8_t* data() { return bytes.data() + kGuardBytes; }
    char* text() { return reinterpret_cast<char*>(data()); }
    std::size_t capacity() const { return size; }

    // Puts content at the start (a text handed in, a chunk); its bytes then
    // count as the expected content of the unwritable part.
    void fill(const void* content, std::size_t length);

    // Empty when nothing was written outside the allowance; otherwise the
    // first offending offset, relative to the start the effect sees.
    std::string check() const;
    // Whether a zero byte lies within the allowance: a text written whole.
    bool terminatedWithinAllowance() const;

  private:
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> expected;
    std::size_t size;
    std::size_t allowed;
};
