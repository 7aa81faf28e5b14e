// The toolkit's one door to the Windows API: every file of gui/ that needs
// Windows includes this header, never <windows.h> itself, so that the macros
// that trim and tame the API are the same everywhere.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN // no winsock, rpc and the other rarely used parts
#endif
#ifndef NOMINMAX
#define NOMINMAX // keep std::min and std::max usable
#endif
#ifndef STRICT
#define STRICT // distinct handle types, so an HDC is never passed as an HBITMAP
#endif

#include <windows.h>

// Left out by WIN32_LEAN_AND_MEAN, needed by the frame's drop target: OLE,
// the list of dropped files and the shell-link object.
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
