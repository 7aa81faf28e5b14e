// The module's own instance handle, process-wide. On Windows the load
// notification records it; elsewhere it stays null.
#pragma once

extern void* moduleHandle;
