// The module's load notification: every notification (process and thread
// attach and detach) records the module's instance handle.
#include "gui/Windows.h"

#include "module/ModuleHandle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/)
{
    moduleHandle = instance;
    return TRUE;
}
