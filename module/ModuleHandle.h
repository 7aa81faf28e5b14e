// The module's own instance handle, process-wide. On Windows the module's
// load notification records it and the toolkit reads it (bitmap resources,
// the frame's window class); elsewhere it stays null. A folder of its own at
// the bottom of the build, so that the entry file and the toolkit share it
// without either depending on the other.
#pragma once

extern void* moduleHandle;
