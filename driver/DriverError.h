// A refusal of the host-side driver: the effect did not open, or a chunk was
// the wrong size. One line of text for whoever reports it.
#pragma once

#include <stdexcept>
#include <string>

class DriverError : public std::runtime_error {
  public:
    explicit DriverError(const std::string& message) : std::runtime_error(message) {}
};
