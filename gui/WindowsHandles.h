// The Windows handle types that the toolkit's public headers name, declared
// as <windows.h> declares them (STRICT, which gui/Windows.h sets), so that
// those headers need not include it. Files that call Windows include
// gui/Windows.h; the two declarations of each handle then agree.
#pragma once

struct HBITMAP__;
struct HBRUSH__;
struct HDC__;
struct HFONT__;
struct HICON__;
struct HPEN__;
struct HWND__;

typedef struct HBITMAP__* HBITMAP;
typedef struct HBRUSH__* HBRUSH;
typedef struct HDC__* HDC;
typedef struct HFONT__* HFONT;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HPEN__* HPEN;
typedef struct HWND__* HWND;
typedef void* HGDIOBJ;
