// Which file a path names, however it is spelled: relative or absolute,
// through "..", symbolic or hard links. Two paths name the same file when
// they reach the same file (device and inode, links followed) or the same
// entry of the same folder (what a rename would replace).
#pragma once

#include <string>
#include <sys/types.h>

struct FileIdentity {
    bool exists = false; // the path reaches a file
    dev_t device = 0;
    ino_t inode = 0;
    bool folderKnown = false; // the folder holding the entry exists
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    std::string entry; // the last part of the path

    static FileIdentity ofPath(const std::string& path);
    // An open descriptor, such as standard input or output.
    static FileIdentity ofDescriptor(int fd);

    bool sameAs(const FileIdentity& other) const;
};

// The folder part of a path ("." when there is none) and the last part.
std::string folderOf(const std::string& path);
std::string entryOf(const std::string& path);
