#ifdef _WIN32

#include "StippleResources.h"

#include "module/ModuleHandle.h"
#include "gui/Windows.h"

bool useStippleResources()
{
    // Loaded once and kept for the life of the test program.
    static HMODULE module = LoadLibraryA("Stipple.dll");
    moduleHandle = module;
    return module != nullptr;
}

#endif
