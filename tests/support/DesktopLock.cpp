#ifdef _WIN32

#include "DesktopLock.h"

DesktopLock::DesktopLock() : mutex(CreateMutexA(nullptr, FALSE, "StippleTestDesktop"))
{
    // A program that died holding the lock leaves it abandoned, which also
    // hands it over.
    if (mutex)
        WaitForSingleObject(mutex, INFINITE);
}

DesktopLock::~DesktopLock()
{
    if (!mutex)
        return;
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

#endif
