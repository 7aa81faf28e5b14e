/*
 * Creates the output folder and removes it again on destruction unless keep() was called.
 */
#include "tools/stipple/MadeFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/stipple/ToolError.h"

MadeFolder::~MadeFolder()
{
    if (!made.empty())
        rmdir(made.c_str());
}

void MadeFolder::make(const std::string& path)
{
    if (mkdir(path.c_str(), 0777) == 0) {
        // Recorded only when this call created it, so a folder that already existed is never
        // removed.
        made = path;
        return;
    }
    if (errno != EEXIST)
        throw ToolError("cannot make the folder " + path + ": " + std::strerror(errno));
}
