// The drop target's shortcut resolution: a dropped ".lnk" file is replaced by
// the short path of the file it points to, through the shell-link object.
#include "gui/FrameDropTarget.h"

#include <cstring>

namespace {

constexpr char shortcutExtension[] = ".lnk";
// Room for the widest path buffer in UTF-16.
constexpr int widePathCapacity = 2 * FrameDropTarget::pathCapacity;
// No user interface, any match, and at most 500 ms of searching (high word).
constexpr DWORD resolveFlags = DWORD(SLR_NO_UI) | DWORD(SLR_ANY_MATCH) | (500u << 16);

bool namesShortcut(const char* path)
{
    const char* extension = std::strrchr(path, '.');
    return extension && lstrcmpiA(extension, shortcutExtension) == 0;
}

// The target of the shortcut file named by path, in its short form.
bool targetOf(IPersistFile* file, IShellLinkA* link, const char* path, char* target)
{
    wchar_t widePath[widePathCapacity];
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, widePathCapacity) == 0)
        return false;
    if (FAILED(file->Load(widePath, STGM_READ)))
        return false;
    if (FAILED(link->Resolve(nullptr, resolveFlags)))
        return false;
    WIN32_FIND_DATAA found{};
    // S_FALSE: the link names no file system path.
    return link->GetPath(target, FrameDropTarget::pathCapacity, &found, SLGP_SHORTPATH) == S_OK &&
           target[0] != '\0';
}

} // namespace

bool FrameDropTarget::resolveShortcut(char* path)
{
    if (!namesShortcut(path))
        return false;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    bool resolved = false;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        // Read into a buffer of its own, so that a shortcut that cannot be
        // resolved keeps its path.
        char target[pathCapacity];
        resolved = targetOf(file, link, path, target);
        if (resolved)
            std::memcpy(path, target, pathCapacity);
        file->Release();
    }
    link->Release();
    return resolved;
}
