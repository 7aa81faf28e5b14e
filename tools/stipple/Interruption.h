// Ctrl-C, termination and hang-up during a run: instead of dying with
// temporary files left beside the targets, the run notices the request
// between two chunks and ends with a refusal, so that every file is cleaned
// up on the way out. The exit status then follows the shell's convention.
#pragma once

#include "tools/stipple/ToolError.h"

// The refusal of an interrupted run.
class Interrupted : public ToolError {
  public:
    explicit Interrupted(int signal);
    int signal() const { return number; }
    // 128 + the signal's number, as the shell reports a command it stopped.
    int exitStatus() const { return 128 + number; }

  private:
    int number;
};

class Interruption {
  public:
    // Catches SIGINT, SIGTERM and SIGHUP for as long as it exists.
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // Refuses (Interrupted) once an interruption has arrived.
    static void check();
};
