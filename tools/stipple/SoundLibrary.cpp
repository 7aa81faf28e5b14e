/*
 * Holds the process's one lock for opening files, created on first use.
 */
#include "tools/stipple/SoundLibrary.h"

std::mutex& soundLibraryOpening()
{
    static std::mutex lock;
    return lock;
}
