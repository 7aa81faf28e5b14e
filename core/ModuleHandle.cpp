/*
 * Defines the process-wide module handle, null until something records it.
 */
#include "core/ModuleHandle.h"

void* moduleHandle = nullptr;
