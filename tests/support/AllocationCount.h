// Counts the allocations of the whole program through the global operator
// new, which AllocationCount.cpp replaces. A test program that reads the
// count links those replacements; others keep the library's own. Modules
// the program loads (an LV2 plug-in) allocate through them as well.
#pragma once

long allocationCount();
