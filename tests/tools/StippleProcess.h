// The built stipple program run as a process of its own, for what only a
// process shows: signals, pipes, standard streams and the exit status.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class StippleProcess {
  public:
    // input: "" leaves standard input a pipe that the test writes into;
    // otherwise a file to read it from. output: a file (or /dev/full) for
    // standard output. Standard error goes to a file of the test's folder.
    StippleProcess(const std::vector<std::string>& args, const std::string& folder, const std::string& input,
                   const std::string& output);
    ~StippleProcess();
    StippleProcess(const StippleProcess&) = delete;
    StippleProcess& operator=(const StippleProcess&) = delete;

    void writeInput(const std::vector<unsigned char>& bytes);
    void closeInput();
    void signal(int number);
    // Waits for the end; answers the exit status, 128 + the signal's number
    // when a signal ended it, as the shell reports.
    int wait();
    std::string errors() const;

  private:
    pid_t pid = -1;
    int inputPipe = -1;
    std::string errorFile;
};

// Runs to the end: the exit status.
int runStippleProcess(const std::vector<std::string>& args, const std::string& folder,
                      const std::string& input, const std::string& output, std::string* errors = nullptr);
