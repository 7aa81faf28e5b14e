/*
 * Reduces paths and descriptors to device and inode numbers, so that two spellings of one file
 * compare equal. For paths the containing folder is looked up too, which lets two targets that do
 * not exist yet be matched by folder and entry.
 */
#include "tools/stipple/FileIdentity.h"

#include <sys/stat.h>

std::string folderOf(const std::string& path)
{
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/mix.wav" has its slash at 0 and lies in "/", where substr would give an empty path.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string entryOf(const std::string& path)
{
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileIdentity FileIdentity::ofPath(const std::string& path)
{
    FileIdentity identity;
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        identity.exists = true;
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
    }
    if (stat(folderOf(path).c_str(), &status) == 0) {
        identity.folderKnown = true;
        identity.folderDevice = status.st_dev;
        identity.folderInode = status.st_ino;
    }
    identity.entry = entryOf(path);
    return identity;
}

FileIdentity FileIdentity::ofDescriptor(int fd)
{
    FileIdentity identity;
    struct stat status;
    // A pipe or terminal stays marked as not existing, so it matches nothing.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        identity.exists = true;
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
    }
    return identity;
}

bool FileIdentity::sameAs(const FileIdentity& other) const
{
    if (exists && other.exists && device == other.device && inode == other.inode)
        return true;
    // Descriptors have no entry name, and neither does a path ending in a slash.
    return folderKnown && other.folderKnown && folderDevice == other.folderDevice &&
           folderInode == other.folderInode && !entry.empty() && entry == other.entry;
}
