/*
 * Serves drag data from two byte vectors, one for text and one for a file list, which the offer
 * methods fill in their final clipboard layout. GetData looks up the vector for the requested
 * format and copies it into a new global block. Who frees that block depends on the mode: the
 * receiver by default, or this object's destructor once it keeps its blocks. In the second case
 * the medium names the release counter, whose balance shows whether the receiver let go.
 */
#ifdef _WIN32

#include "DropData.h"

#include <cstring>

namespace {

HGLOBAL copyToBlock(const std::vector<char>& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block)
        return nullptr;
    // A movable block's handle is not an address, so it must be locked for the copy.
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

} // namespace

HRESULT STDMETHODCALLTYPE ReleaseCounter::QueryInterface(REFIID iid, void** out)
{
    if (!IsEqualIID(iid, IID_IUnknown)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE ReleaseCounter::AddRef()
{
    return ULONG(++references);
}

ULONG STDMETHODCALLTYPE ReleaseCounter::Release()
{
    // Nothing is deleted at zero: the counter is a member of DropData, and a test may read it
    // afterwards.
    return ULONG(--references);
}

DropData::~DropData()
{
    // Kept blocks live until here, so a test can still look at one after the receiver has released
    // its medium.
    for (HGLOBAL block : kept)
        GlobalFree(block);
}

void DropData::offerText(const std::string& offered, SIZE_T blockSize)
{
    text.assign(blockSize, '\0');
    // Copies without the terminator, which the zero fill supplies: "abc" in a block of 8 gives
    // three letters and five zeros. blockSize must exceed the text's length.
    std::memcpy(text.data(), offered.c_str(), offered.size());
}

void DropData::offerFiles(const std::vector<std::string>& paths, bool wide)
{
    DROPFILES header{};
    // The paths start right behind the header, and pFiles is that offset in bytes.
    header.pFiles = sizeof header;
    header.fWide = wide;
    files.assign(reinterpret_cast<const char*>(&header), reinterpret_cast<const char*>(&header + 1));
    const std::size_t unit = wide ? sizeof(wchar_t) : 1;
    for (const std::string& path : paths) {
        std::vector<wchar_t> widePath(path.size() + 1);
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath.data(), int(widePath.size()));
        const char* bytes = wide ? reinterpret_cast<const char*>(widePath.data()) : path.c_str();
        // The extra unit takes the path's own terminator along: a plain ASCII path of 4 characters
        // adds 5 bytes, or 10 when wide.
        files.insert(files.end(), bytes, bytes + (path.size() + 1) * unit);
    }
    // One more zero character, an empty path, ends the list.
    files.insert(files.end(), unit, '\0');
}

const std::vector<char>* DropData::bytesFor(const FORMATETC* format) const
{
    // tymed is a set of bits, so a request that allows other media besides global memory is still
    // served.
    if (!format || !(format->tymed & TYMED_HGLOBAL))
        return nullptr;
    if (format->cfFormat == CF_TEXT && !text.empty())
        return &text;
    if (format->cfFormat == CF_HDROP && !files.empty())
        return &files;
    return nullptr;
}

HGLOBAL DropData::ownBlock(const std::vector<char>& bytes)
{
    kept.push_back(copyToBlock(bytes));
    return kept.back();
}

HRESULT STDMETHODCALLTYPE DropData::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    // Refused requests count as well.
    ++getDataCalls;
    const std::vector<char>* bytes = bytesFor(format);
    if (!bytes)
        return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->pUnkForRelease = nullptr;
    // noMemory wins when both modes are on: the call succeeds with a null handle and no block is
    // made.
    if (noMemory || ownsBlocks) {
        medium->hGlobal = noMemory ? nullptr : ownBlock(*bytes);
        medium->pUnkForRelease = &releaser;
        // This reference belongs to the medium. ReleaseStgMedium then calls Release instead of
        // freeing the block, which brings the count back to 0.
        releaser.AddRef();
    } else {
        medium->hGlobal = copyToBlock(*bytes);
    }
    lastHandedOut = medium->hGlobal;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DropData::QueryGetData(FORMATETC* format)
{
    if (format)
        queried.push_back(format->cfFormat);
    return bytesFor(format) ? S_OK : DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE DropData::QueryInterface(REFIID iid, void** out)
{
    if (!IsEqualIID(iid, IID_IDataObject) && !IsEqualIID(iid, IID_IUnknown)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<IDataObject*>(this);
    // No reference is added, since AddRef and Release are fixed at 1 and the object's lifetime is
    // its scope.
    return S_OK;
}

// What a drop target never asks for.

HRESULT STDMETHODCALLTYPE DropData::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DropData::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical)
{
    if (canonical)
        canonical->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DropData::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DropData::EnumFormatEtc(DWORD, IEnumFORMATETC** formats)
{
    if (formats)
        *formats = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DropData::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE DropData::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE DropData::EnumDAdvise(IEnumSTATDATA** advises)
{
    if (advises)
        *advises = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

#endif
