// The frame's drop target: reference counting, the drag feedback, and the
// drop itself, which hands the frame the dragged text block or the list of
// dropped paths.
#include "gui/FrameDropTarget.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "gui/GuiFrame.h"

namespace {

// The formats asked of dragged data, in order of preference: data that
// offers both is taken as text.
constexpr CLIPFORMAT dropFormats[] = {CF_TEXT, CF_HDROP};
constexpr DropKind dropKinds[] = {dropText, dropFiles};
constexpr int numDropFormats = sizeof dropFormats / sizeof dropFormats[0];

// DragQueryFileA's index that asks for the number of files.
constexpr UINT fileCountIndex = 0xFFFFFFFF;

FORMATETC formatFor(CLIPFORMAT format)
{
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool offersDropFormat(IDataObject* data)
{
    for (CLIPFORMAT format : dropFormats) {
        FORMATETC wanted = formatFor(format);
        if (data->QueryGetData(&wanted) == S_OK)
            return true;
    }
    return false;
}

// The first format the data hands over, with its medium; false when it
// hands over none.
bool takeDropData(IDataObject* data, DropKind& kind, STGMEDIUM& medium)
{
    for (int index = 0; index < numDropFormats; ++index) {
        FORMATETC wanted = formatFor(dropFormats[index]);
        medium = STGMEDIUM{};
        if (data->GetData(&wanted, &medium) == S_OK) {
            kind = dropKinds[index];
            return true;
        }
    }
    return false;
}

void deliverText(GuiFrame& frame, HGLOBAL memory)
{
    void* text = GlobalLock(memory);
    SIZE_T size = GlobalSize(memory);
    if (text && size) {
        // A block beyond the count's range is offered as far as it reaches.
        const std::int32_t count = size > SIZE_T(INT32_MAX) ? INT32_MAX : std::int32_t(size);
        char* items[1] = {static_cast<char*>(text)};
        GuiPoint position{};
        frame.cursorLocation(position);
        frame.acceptDrop(items, count, dropText, position);
    }
    if (text)
        GlobalUnlock(memory);
}

// Reads path index into buffer; false when it cannot be read or does not fit
// whole (a cut path would name some other file).
bool readDroppedPath(HDROP drop, UINT index, char* buffer)
{
    const UINT length = DragQueryFileA(drop, index, nullptr, 0);
    if (length == 0 || length >= UINT(FrameDropTarget::pathCapacity))
        return false;
    return DragQueryFileA(drop, index, buffer, FrameDropTarget::pathCapacity) != 0;
}

void deliverFiles(GuiFrame& frame, HGLOBAL memory)
{
    HDROP drop = static_cast<HDROP>(memory);
    const UINT fileCount = DragQueryFileA(drop, fileCountIndex, nullptr, 0);
    if (fileCount == 0 || fileCount > UINT(INT32_MAX))
        return;
    char** paths = new (std::nothrow) char*[fileCount];
    if (!paths)
        return;
    std::int32_t collected = 0;
    char buffer[FrameDropTarget::pathCapacity];
    for (UINT index = 0; index < fileCount; ++index) {
        if (!readDroppedPath(drop, index, buffer))
            continue;
        FrameDropTarget::resolveShortcut(buffer);
        char* path = new (std::nothrow) char[FrameDropTarget::pathCapacity];
        if (!path)
            continue;
        std::memcpy(path, buffer, sizeof buffer);
        paths[collected++] = path;
    }
    GuiPoint position{};
    frame.cursorLocation(position);
    frame.acceptDrop(paths, collected, dropFiles, position);
    for (std::int32_t index = 0; index < collected; ++index)
        delete[] paths[index];
    delete[] paths;
}

} // namespace

FrameDropTarget::FrameDropTarget(GuiFrame* frame) : frame(frame) {}

FrameDropTarget::~FrameDropTarget() = default;

HRESULT STDMETHODCALLTYPE FrameDropTarget::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IDropTarget) || IsEqualIID(iid, IID_IUnknown)) {
        *out = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE FrameDropTarget::AddRef()
{
    return ULONG(++referenceCount);
}

ULONG STDMETHODCALLTYPE FrameDropTarget::Release()
{
    const std::int32_t count = --referenceCount;
    if (count <= 0) {
        delete this;
        return 0;
    }
    return ULONG(count);
}

HRESULT STDMETHODCALLTYPE FrameDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                                     DWORD* effect)
{
    acceptData = data && offersDropFormat(data);
    return DragOver(keyState, point, effect);
}

HRESULT STDMETHODCALLTYPE FrameDropTarget::DragOver(DWORD keyState, POINTL, DWORD* effect)
{
    if (!effect)
        return S_OK;
    if (!acceptData)
        *effect = DROPEFFECT_NONE;
    else
        *effect = (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FrameDropTarget::DragLeave()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FrameDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD*)
{
    DropKind kind = dropText;
    STGMEDIUM medium{};
    if (data && takeDropData(data, kind, medium)) {
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
            if (kind == dropText)
                deliverText(*frame, medium.hGlobal);
            else
                deliverFiles(*frame, medium.hGlobal);
        }
        // Whatever the data handed over is given back, also a medium of
        // another kind than was asked for.
        ReleaseStgMedium(&medium);
    }
    DragLeave();
    return S_OK;
}
