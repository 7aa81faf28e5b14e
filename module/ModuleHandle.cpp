/*
 * Defines the shared handle, which starts out null.
 */
#include "module/ModuleHandle.h"

void* moduleHandle = nullptr;
