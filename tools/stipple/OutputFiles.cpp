/*
 * Collects the outputs of a run, refuses clashes between them and the inputs, and commits them as
 * a group. Each add() compares the new target with what is already known, so inputs have to be
 * protected before outputs are added. commitAll() finishes all files, installs them in turn, and
 * settles them only once all are in place.
 */
#include "tools/stipple/OutputFiles.h"

#include <fcntl.h>
#include <set>
#include <unistd.h>

#include "tools/stipple/ToolError.h"

void OutputFiles::protect(const FileIdentity& file, const std::string& what)
{
    inputs.push_back({file, what});
}

void OutputFiles::checkNotTaken(const FileIdentity& file, const std::string& path,
                                const std::string& what) const
{
    for (const Known& input : inputs)
        if (input.identity.sameAs(file))
            throw ToolError(path + " is " + input.what + "; the " + what + " needs a file of its own");
    for (const Known& output : outputs)
        if (output.identity.sameAs(file))
            throw ToolError(path + " would be both the " + output.what + " and the " + what +
                            "; name them apart");
}

AtomicFile& OutputFiles::add(const std::string& path, const std::string& what, bool keepIdentical)
{
    FileIdentity identity = FileIdentity::ofPath(path);
    checkNotTaken(identity, path, what);
    // Held by pointer, so the reference returned stays valid when later additions make the vector
    // grow.
    files.push_back(std::make_unique<AtomicFile>(path, replace, keepIdentical));
    outputs.push_back({identity, what});
    return *files.back();
}

void OutputFiles::commitAll()
{
    for (auto& file : files)
        file->finish();
    // Counts the files installed so far. If the third of three fails, done is 2, and the second
    // and then the first are undone; the failing one is not among them.
    std::size_t done = 0;
    try {
        for (; done < files.size(); ++done)
            files[done]->install();
    } catch (...) {
        while (done > 0)
            files[--done]->undo();
        throw;
    }
    std::set<std::string> folders;
    for (auto& file : files) {
        file->settle();
        folders.insert(folderOf(file->target()));
    }
    // The renames themselves reach the disk with their folders.
    for (const std::string& folder : folders) {
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        // A folder that cannot be opened is passed over, because the files are already in place.
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }
}

std::string OutputFiles::list() const
{
    std::string text;
    for (const auto& file : files)
        text +=
            file->unchanged() ? "kept " + file->target() + ", unchanged\n" : "wrote " + file->target() + "\n";
    return text;
}
