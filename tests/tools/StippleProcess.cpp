/*
 * Starts the stipple program in a child process with its three standard streams redirected, and
 * lets a test feed, signal and await it. The parent keeps only the child's pid and, when the input
 * is a pipe, its writing end. Calls to writeInput and signal belong before closeInput and wait,
 * which set those members to -1. The destructor closes the pipe and collects a child not yet
 * waited for.
 */
#include "StippleProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ToolFiles.h"

StippleProcess::StippleProcess(const std::vector<std::string>& args, const std::string& folder,
                               const std::string& input, const std::string& output)
    : errorFile(folder + "/stderr.txt")
{
    int pipeEnds[2] = {-1, -1};
    if (input.empty() && pipe(pipeEnds) != 0)
        ADD_FAILURE() << "no pipe";
    std::vector<std::string> argv = {STIPPLE_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // The pointers refer into the strings of argv, so argv must be complete before the first is
    // taken. execv needs the null pointer at the end.
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
        int in = input.empty() ? pipeEnds[0] : open(input.c_str(), O_RDONLY);
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit ends the child without running the test program's exit handlers or flushing its
        // copied buffers.
        if (in < 0 || out < 0 || err < 0)
            _exit(125);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // If the child kept this writing end, its own standard input would never come to an end
        // after closeInput.
        if (input.empty())
            close(pipeEnds[1]);
        execv(pointers[0], pointers.data());
        _exit(126);
    }
    if (input.empty()) {
        close(pipeEnds[0]);
        inputPipe = pipeEnds[1];
    }
}

StippleProcess::~StippleProcess()
{
    // Closing comes first: a child still reading its pipe would otherwise never finish, and wait
    // would block.
    closeInput();
    if (pid > 0)
        wait();
}

void StippleProcess::writeInput(const std::vector<unsigned char>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from done; an interrupted
        // call is repeated.
        ssize_t written = write(inputPipe, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        ASSERT_GT(written, 0) << "the program stopped reading";
        done += static_cast<std::size_t>(written);
    }
}

void StippleProcess::closeInput()
{
    if (inputPipe >= 0)
        close(inputPipe);
    inputPipe = -1;
}

void StippleProcess::signal(int number)
{
    kill(pid, number);
}

int StippleProcess::wait()
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::string StippleProcess::errors() const
{
    std::vector<unsigned char> bytes = fileBytes(errorFile);
    return std::string(bytes.begin(), bytes.end());
}

int runStippleProcess(const std::vector<std::string>& args, const std::string& folder,
                      const std::string& input, const std::string& output, std::string* errors)
{
    // An empty input would mean a pipe that nobody closes before wait, so it becomes /dev/null.
    // The errors are read after the end, when the file is complete.
    StippleProcess process(args, folder, input.empty() ? "/dev/null" : input, output);
    int status = process.wait();
    if (errors)
        *errors = process.errors();
    return status;
}
