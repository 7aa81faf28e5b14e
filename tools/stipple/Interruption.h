// Ctrl-C and termination during a run: instead of dying with temporary files
// left beside the targets, the run notices the request between two chunks
// and ends with a refusal, so that every file is cleaned up on the way out.
#pragma once

class Interruption {
  public:
    // Catches SIGINT and SIGTERM for as long as it exists.
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // Refuses (ToolError) once an interruption has arrived.
    static void check();
};
