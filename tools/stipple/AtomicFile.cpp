#include "tools/stipple/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tools/stipple/ToolError.h"

namespace {

std::string folderOf(const std::string& path)
{
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ToolError writeError(const std::string& path, int error)
{
    return ToolError("cannot write " + path + ": " + std::strerror(error));
}

// mkstemp makes files readable by their owner only; a finished output gets
// what any other new file would get under the current umask.
mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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

} // namespace

AtomicFile::AtomicFile(std::string target, bool replace) : targetPath(std::move(target)), replace(replace)
{
    struct stat existing;
    if (!replace && stat(targetPath.c_str(), &existing) == 0)
        throw ToolError(targetPath + " exists; use --force to replace it");
    std::string pattern = folderOf(targetPath) + "/." + baseNameOf(targetPath) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = mkstemp(name.data());
    if (fd < 0)
        throw writeError(targetPath, errno);
    tempPath = name.data();
}

AtomicFile::~AtomicFile()
{
    if (fd >= 0)
        close(fd);
    if (!committed)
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

void AtomicFile::commit()
{
    if (fd >= 0) {
        if (close(fd) != 0) {
            fd = -1;
            throw writeError(targetPath, errno);
        }
        fd = -1;
    }
    if (chmod(tempPath.c_str(), newFileMode()) != 0)
        throw writeError(targetPath, errno);
    int result = replace ? std::rename(tempPath.c_str(), targetPath.c_str())
                         : renameNoReplace(tempPath.c_str(), targetPath.c_str());
    if (result != 0) {
        if (errno == EEXIST)
            throw ToolError(targetPath + " exists; use --force to replace it");
        throw writeError(targetPath, errno);
    }
    committed = true;
}
