// The program as a process: signals, standard streams, a full disk.
#include <csignal>
#include <fcntl.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sndfile.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

#include "StippleProcess.h"
#include "ToolFiles.h"
#include "ToolRun.h"

namespace {

// Keeps the sound files in the subfolder work, because StippleProcess puts stderr.txt into the
// test's own folder. A listing of work then shows only the input and what the program left.
class StippleProcessTest : public ToolFolder {
  protected:
    void SetUp() override
    {
        ToolFolder::SetUp();
        std::filesystem::create_directory(path("work"));
        Sound sound;
        // 50000 frames of two 16-bit samples make 200000 bytes of audio, so the 20000 bytes that
        // the signal tests feed are about a tenth of the file.
        sound.samples.resize(2 * 50000);
        for (std::size_t i = 0; i < sound.samples.size(); ++i)
            sound.samples[i] = 0.002f * static_cast<float>((i * 7919) % 13) / 13.0f;
        writeSound(work("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, sound);
    }

    std::string work(const std::string& name) const { return path("work/" + name); }
    std::vector<std::string> workEntries() const { return entriesOf(path("work")); }
};

// Looks for a name that begins with .stipple- every 5 ms, up to 2000 times, which is at least 10
// seconds. It answers false when none appears, so that a stuck program fails the test instead of
// hanging it.
bool waitForTemporaryFile(const std::string& folder)
{
    for (int tries = 0; tries < 2000; ++tries) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind(".stipple-", 0) == 0)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(StippleProcessTest, ASignalMidRunLeavesNothingAndExitsAsTheShellExpects)
{
    const std::vector<unsigned char> input = fileBytes(work("in.wav"));
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        StippleProcess process({"--report", "-", work("out.flac")}, folder, "", "/dev/null");
        // The header and a little audio; then the program waits for more.
        process.writeInput(std::vector<unsigned char>(input.begin(), input.begin() + 20000));
        // The temporary file shows that the program has begun its output. A signal sent earlier
        // could arrive before there is anything to clean up.
        ASSERT_TRUE(waitForTemporaryFile(path("work")));
        process.signal(signal);
        // The pause gives the signal time to be noticed before the input ends. Closed at once, the
        // pipe would look like a file cut short, which is another kind of failure.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        process.closeInput();
        // For SIGHUP 129, for SIGINT 130 and for SIGTERM 143. wait gives these numbers for a
        // process killed by the signal too, so the message checked next shows that the program
        // ended in its own way.
        EXPECT_EQ(process.wait(), 128 + signal);
        EXPECT_NE(process.errors().find("stipple: interrupted"), std::string::npos) << process.errors();
        EXPECT_EQ(workEntries(), std::vector<std::string>{"in.wav"});
    }
}

TEST_F(StippleProcessTest, ASignalInABatchKeepsTheFilesDoneAndLeavesNoPartOfTheRest)
{
    // The second input is a named pipe that the test feeds: its run waits
    // there, with its temporary file made, while the first one finishes.
    const std::string fifo = work("fed.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(path("done"));
    StippleProcess process({"-j", "2", work("in.wav"), fifo, "-o", path("done")}, folder, "/dev/null",
                           "/dev/null");
    // Opening a named pipe for writing blocks until the program opens it for reading, so the
    // process must be started first.
    int feeding = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(feeding, 0);
    const std::vector<unsigned char> input = fileBytes(work("in.wav"));
    // Only a part is written and the pipe stays open, which keeps the second run waiting for more.
    ASSERT_EQ(write(feeding, input.data(), 20000), 20000);
    bool finished = false;
    for (int tries = 0; tries < 2000 && !finished; ++tries) {
        finished = std::filesystem::exists(path("done/in.wav"));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The first output must be in place before the signal. The temporary file awaited next then
    // stands for the input still being fed.
    ASSERT_TRUE(finished);
    ASSERT_TRUE(waitForTemporaryFile(path("done")));
    process.signal(SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    close(feeding);
    // The signal decides the exit status, not the 1 that a batch with a failed file gives
    // otherwise.
    EXPECT_EQ(process.wait(), 128 + SIGHUP);
    EXPECT_NE(process.errors().find("interrupted"), std::string::npos) << process.errors();
    EXPECT_NE(process.errors().find("2 files: 1 written, 1 failed"), std::string::npos) << process.errors();
    EXPECT_EQ(entriesOf(path("done")), std::vector<std::string>{"in.wav"});
}

TEST_F(StippleProcessTest, StreamsThroughStandardInputAndOutput)
{
    // These ordinary runs make the references that the streamed outputs are compared with.
    ASSERT_EQ(runStipple({work("in.wav"), work("file.wav")}).exitCode, 0);
    ASSERT_EQ(runStipple({work("in.wav"), work("file.flac")}).exitCode, 0);
    std::string errors;
    // A WAV into a redirected file; the summary goes to standard error.
    EXPECT_EQ(
        runStippleProcess({"--type", "wav", "-", "-"}, folder, work("in.wav"), path("stdout.wav"), &errors),
        0)
        << errors;
    EXPECT_EQ(fileBytes(path("stdout.wav")), fileBytes(work("file.wav")));
    EXPECT_NE(errors.find("output          standard output (WAV, 16-bit PCM)"), std::string::npos) << errors;

    // Through a pipe: FLAC streams; WAV is refused with what to do.
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const char* type : {"flac", "wav"}) {
        StippleProcess process({"-q", "-t", type, work("in.wav"), "-"}, folder, "/dev/null", fifo);
        // The child's open for writing and this one for reading wait for each other, so the order
        // of the two does not matter.
        int reading = open(fifo.c_str(), O_RDONLY);
        ASSERT_GE(reading, 0);
        std::vector<unsigned char> piped;
        unsigned char buffer[65536];
        // Read to the end before waiting: a pipe holds a limited amount, and a program blocked on
        // a full one would never exit.
        for (ssize_t got; (got = read(reading, buffer, sizeof buffer)) > 0;)
            piped.insert(piped.end(), buffer, buffer + got);
        close(reading);
        int status = process.wait();
        if (std::string(type) == "flac") {
            EXPECT_EQ(status, 0) << process.errors();
            const std::string copy = path("piped.flac");
            writeBytes(copy, piped);
            SF_INFO info{};
            SNDFILE* file = sf_open(copy.c_str(), SFM_READ, &info);
            ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
            // The stream ends with its last frame: read to the end without an error.
            std::vector<float> samples(2 * 50001);
            // One frame more than exists is asked for, so the decoder has to meet the end of the
            // stream; 50000 must come back.
            EXPECT_EQ(sf_readf_float(file, samples.data(), 50001), 50000);
            EXPECT_EQ(sf_error(file), SF_ERR_NO_ERROR) << sf_strerror(file);
            samples.resize(2 * 50000);
            sf_close(file);
            Sound expected = readSound(work("file.flac"));
            // The samples are compared and not the bytes, since a header already sent through a
            // pipe cannot be updated at the end as one in a file can.
            EXPECT_EQ(samples, expected.samples);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(process.errors().find("is a pipe, and WAV must go back to its header"),
                      std::string::npos)
                << process.errors();
        }
    }
    EXPECT_EQ(workEntries(), (std::vector<std::string>{"file.flac", "file.wav", "in.wav"}));
}

TEST_F(StippleProcessTest, StandardStreamsAreFilesLikeAnyOther)
{
    // Standard input redirected from the very file named as the output.
    std::string errors;
    const std::vector<unsigned char> before = fileBytes(work("in.wav"));
    // Even -f, which allows overwriting, must not let the output replace the file being read.
    EXPECT_EQ(runStippleProcess({"-f", "-", work("in.wav")}, folder, work("in.wav"), "/dev/null", &errors),
              1);
    EXPECT_NE(errors.find("is the input"), std::string::npos) << errors;
    EXPECT_EQ(fileBytes(work("in.wav")), before);
    EXPECT_EQ(workEntries(), std::vector<std::string>{"in.wav"});
}

TEST_F(StippleProcessTest, AFullStandardOutputIsAnError)
{
    std::string errors;
    // /dev/full fails each write as a full disk would. Here the audio itself goes to standard
    // output.
    EXPECT_EQ(runStippleProcess({"-t", "flac", work("in.wav"), "-"}, folder, "", "/dev/full", &errors), 1);
    EXPECT_NE(errors.find("stipple: cannot write standard output: No space left on device"),
              std::string::npos)
        << errors;
    // Here the audio goes to a file and only the summary to standard output, yet losing the
    // summary must still give 1.
    EXPECT_EQ(runStippleProcess({work("in.wav"), work("out.wav")}, folder, "", "/dev/full", &errors), 1);
    EXPECT_NE(errors.find("standard output did not take the summary"), std::string::npos) << errors;
}

// A small filesystem of its own, filled to a chosen point. Mounting needs
// root; elsewhere the test is skipped.
class FullDisk : public StippleProcessTest {
  protected:
    void SetUp() override
    {
        StippleProcessTest::SetUp();
        std::filesystem::create_directory(path("disk"));
        // On a skip, SetUp returns here with mounted still false, so TearDown does not try to
        // unmount.
        if (mount("stipple-test", path("disk").c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small filesystem here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        // Unmounting comes before the base class's TearDown, while the folder still serves as a
        // mount point. MNT_DETACH takes it out of the tree even if something still uses it.
        if (mounted)
            umount2(path("disk").c_str(), MNT_DETACH);
        StippleProcessTest::TearDown();
    }

    // Leaves about room bytes free.
    void fillLeaving(std::size_t room)
    {
        struct statvfs status;
        ASSERT_EQ(statvfs(path("disk").c_str(), &status), 0);
        std::size_t free = status.f_bavail * status.f_bsize;
        ASSERT_GT(free, room);
        std::ofstream filler(path("disk/filler"), std::ios::binary);
        // The filler takes what is free now less room, so anything left from an earlier round
        // would shift the result.
        std::vector<char> zeros(free - room, 0);
        filler.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }

    bool mounted = false;
};

TEST_F(FullDisk, AnOutputThatDoesNotFitIsAnErrorAndNothingIsCommitted)
{
    // How much room the audio takes here.
    ToolRun small = runStipple({work("in.wav"), path("disk/probe.wav")});
    ASSERT_EQ(small.exitCode, 0) << small.err;
    // About 200000 bytes of the 262144 available, so the audio and the last case's extra 16384
    // bytes fit together. The probe is then removed to give its space back.
    const std::size_t audio = fileBytes(path("disk/probe.wav")).size();
    std::filesystem::remove(path("disk/probe.wav"));
    const struct {
        std::size_t room;
        const char* failing;
    } rooms[] = {
        {0, "out.wav"},
        {audio / 2, "out.wav"},
        {audio + 16 * 1024, "out-spectrum.png"}, // the audio and the report fit, the plot does not
    };
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.room);
        fillLeaving(room.room);
        ToolRun run = runStipple({"--report", work("in.wav"), path("disk/out.wav")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("cannot write " + path("disk/") + room.failing), std::string::npos) << run.err;
        // The first line break is also the last character: one failure gives one line of error and
        // no summary.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        // In the last case the audio and the report did fit, but they must go too when the plot
        // fails: the outputs appear together or not at all.
        EXPECT_EQ(entriesOf(path("disk")), std::vector<std::string>{"filler"});
        // The filler goes before the next round, which measures the free space afresh.
        std::filesystem::remove(path("disk/filler"));
    }
}

} // namespace
