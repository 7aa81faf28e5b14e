// Loads Stipple.dll the way a host does: LoadLibrary, then the export "main".
#include "gui/Windows.h"

#include "tools/testhost/TestHost.h"

EffectEntry moduleEntry()
{
    // Loaded once and kept for the life of the test program, as a host keeps
    // a plug-in module while it has effects open.
    static HMODULE module = LoadLibraryA("Stipple.dll");
    if (!module)
        return nullptr;
    return reinterpret_cast<EffectEntry>(reinterpret_cast<void*>(GetProcAddress(module, "main")));
}
