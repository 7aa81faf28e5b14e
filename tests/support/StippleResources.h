// Makes the toolkit in a test program load its bitmaps from the built
// Stipple.dll: the module is loaded as a host loads it, and its instance
// handle becomes this program's moduleHandle.
#pragma once

#ifdef _WIN32

// True when Stipple.dll (beside the test program) is loaded and in use.
bool useStippleResources();

#endif
