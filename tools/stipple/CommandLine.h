// The tool's options, and the parser that reads them from the command line
// as getopt does: combined short options (-qf), attached values (-b24,
// --bits=24), and "--" to end the options.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    // What the run works on: the built-in test signal, one INPUT OUTPUT
    // pair, or several inputs written into a folder.
    enum class Form { TestSignal, Single, Batch };
    Form form = Form::TestSignal;
    // "-" stands for standard input and standard output.
    static constexpr const char* standardStream = "-";
    std::vector<std::string> inputs; // one in the single form
    std::string output;              // the single form's OUTPUT
    std::string folder = "out";      // the test signal's or the batch's folder

    std::optional<std::string> stateFile; // chunk to load
    std::optional<std::string> program;
    std::optional<int> wordBits;
    std::optional<bool> lowLevel;
    std::optional<bool> nullGuard;
    std::optional<std::string> saveProgram;
    std::optional<std::string> saveBank;
    std::optional<std::string> type; // output container by name: wav, aiff, flac

    int blockMin = 512;
    int blockMax = 512;
    int jobs = 0; // parallel files in the batch form; 0: one per core
    bool accumulate = false;
    bool asFloat = false;
    bool allowNonFinite = false; // --float may carry NaN and infinity
    bool allowShort = false;     // an input shorter than its header promises
    bool report = false;
    bool force = false;
    bool quiet = false;
    bool help = false;
    bool version = false;

    // Refuses (ToolError) unknown options, missing or bad values and file
    // names that fit no form. args excludes the program name.
    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};
