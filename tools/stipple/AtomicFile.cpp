#include "tools/stipple/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tools/stipple/FileIdentity.h"
#include "tools/stipple/ToolError.h"

namespace {

// Short, whatever the target is called: a target name at the system's limit
// must still leave room for the temporary name.
constexpr const char* temporaryStem = ".stipple-XXXXXX";

ToolError writeError(const std::string& path, int error)
{
    return ToolError("cannot write " + path + ": " + std::strerror(error));
}

ToolError existsError(const std::string& path)
{
    return ToolError(path + " exists; use --force to replace it");
}

// mkstemp makes files readable by their owner only; a new output gets what
// any other new file would get under the current umask.
mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string makeTemporary(const std::string& folder, int& fd)
{
    std::string pattern = folder + "/" + temporaryStem;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkstemp(name.data());
    return name.data();
}

// Rename that fails when the target exists; link + unlink on filesystems
// that do not offer the no-replace flag.
int renameNoReplace(const char* from, const char* to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (link(from, to) != 0)
        return -1;
    unlink(from);
    return 0;
}

std::vector<char> contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

AtomicFile::AtomicFile(std::string target, bool replace, bool keepIdentical)
    : targetPath(std::move(target)), replace(replace), keepIdentical(keepIdentical)
{
    // lstat: a symbolic link is an entry that a rename would replace, even
    // when it leads nowhere.
    struct stat existing;
    if (stat(targetPath.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        throw ToolError(targetPath + " is a folder; name a file");
    if (lstat(targetPath.c_str(), &existing) == 0 && !replace && !keepIdentical)
        throw existsError(targetPath);
    tempPath = makeTemporary(folderOf(targetPath), fd);
    if (fd < 0)
        throw writeError(targetPath, errno);
    struct stat status;
    fstat(fd, &status);
    device = status.st_dev;
    inode = status.st_ino;
}

AtomicFile::~AtomicFile()
{
    if (fd >= 0)
        close(fd);
    if (installed == Installed::No)
        unlink(tempPath.c_str());
}

void AtomicFile::write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw writeError(targetPath, written < 0 ? errno : ENOSPC);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFile::finish()
{
    if (fd < 0)
        return;
    int closing = fd;
    fd = -1;
    if (fsync(closing) != 0) {
        int error = errno;
        close(closing);
        throw writeError(targetPath, error);
    }
    if (close(closing) != 0)
        throw writeError(targetPath, errno);
    if (keepIdentical && sameAsTarget())
        keptAsItWas = true;
}

bool AtomicFile::sameAsTarget() const
{
    struct stat status;
    return stat(targetPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           contentsOf(targetPath) == contentsOf(tempPath);
}

void AtomicFile::install()
{
    if (keptAsItWas) {
        unlink(tempPath.c_str());
        installed = Installed::Kept;
        return;
    }
    struct stat entry, existing;
    const bool replacing = replace && lstat(targetPath.c_str(), &entry) == 0;
    const bool hasMode = replacing && stat(targetPath.c_str(), &existing) == 0;
    if (chmod(tempPath.c_str(), hasMode ? existing.st_mode & 07777 : newFileMode()) != 0)
        throw writeError(targetPath, errno);
    if (!replacing) {
        if (renameNoReplace(tempPath.c_str(), targetPath.c_str()) != 0)
            throw errno == EEXIST ? existsError(targetPath) : writeError(targetPath, errno);
        installed = Installed::Created;
        return;
    }
    // Swapping keeps the old file under the temporary name until the run has
    // committed; where the filesystem cannot swap, the old file is moved
    // aside under a temporary name of its own first.
    if (renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_EXCHANGE) == 0) {
        asidePath = tempPath;
        installed = Installed::Exchanged;
        return;
    }
    if (errno != EINVAL && errno != ENOSYS)
        throw writeError(targetPath, errno);
    int asideFd = -1;
    std::string aside = makeTemporary(folderOf(targetPath), asideFd);
    if (asideFd < 0)
        throw writeError(targetPath, errno);
    close(asideFd);
    if (std::rename(targetPath.c_str(), aside.c_str()) != 0) {
        int error = errno;
        unlink(aside.c_str());
        throw writeError(targetPath, error);
    }
    if (std::rename(tempPath.c_str(), targetPath.c_str()) != 0) {
        int error = errno;
        std::rename(aside.c_str(), targetPath.c_str());
        throw writeError(targetPath, error);
    }
    asidePath = aside;
    installed = Installed::MovedAside;
}

void AtomicFile::undo() noexcept
{
    switch (installed) {
    case Installed::Created: {
        // Only the file this run made: if someone replaced it meanwhile, theirs stays.
        struct stat status;
        if (stat(targetPath.c_str(), &status) == 0 && status.st_dev == device && status.st_ino == inode)
            unlink(targetPath.c_str());
        break;
    }
    case Installed::Exchanged:
        if (renameat2(AT_FDCWD, asidePath.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_EXCHANGE) == 0)
            unlink(asidePath.c_str());
        break;
    case Installed::MovedAside:
        std::rename(asidePath.c_str(), targetPath.c_str());
        break;
    case Installed::No:
    case Installed::Kept:
        return;
    }
    installed = Installed::No;
    tempPath.clear();
}

void AtomicFile::settle() noexcept
{
    if (!asidePath.empty() && (installed == Installed::Exchanged || installed == Installed::MovedAside))
        unlink(asidePath.c_str());
    asidePath.clear();
}
