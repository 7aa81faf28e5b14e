// The tool's options, and the parser that reads them from the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    // Both or neither: without them the tool runs its built-in test signal.
    std::optional<std::string> input;
    std::optional<std::string> output;

    std::optional<std::string> stateFile; // chunk to load
    std::optional<std::string> program;
    std::optional<int> wordBits;
    std::optional<bool> lowLevel;
    std::optional<bool> nullGuard;
    std::optional<std::string> saveProgram;
    std::optional<std::string> saveBank;

    int blockMin = 512;
    int blockMax = 512;
    bool accumulate = false;
    bool asFloat = false;
    bool report = false;
    bool force = false;
    bool quiet = false;
    bool help = false;
    std::string demoFolder = "out";

    // Refuses (ToolError) unknown options, missing or bad values and a
    // wrong number of file names. args excludes the program name.
    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};
