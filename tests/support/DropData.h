// A stand-in for the data that a drag carries into a drop target: it offers
// text (CF_TEXT) and/or a list of files (CF_HDROP), each in global memory,
// and counts what the target gives back. Each GetData hands out a fresh copy
// that the receiver frees, unless the data keeps its blocks and names a
// release object instead. Lives on the test's stack; the test thread only.
#pragma once

#ifdef _WIN32

#include <string>
#include <vector>

#include "gui/Windows.h"

// An IUnknown that only counts its releases: a medium's release object.
class ReleaseCounter : public IUnknown {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    int references = 0; // added minus released
};

class DropData : public IDataObject {
  public:
    DropData() = default;
    ~DropData();
    DropData(const DropData&) = delete;
    DropData& operator=(const DropData&) = delete;

    // Text in a block of blockSize bytes (at least the text and its zero);
    // the rest of the block is zero.
    void offerText(const std::string& text, SIZE_T blockSize);
    // A file list holding these paths, as 8-bit strings or, wide, in UTF-16
    // as the shell hands them over.
    void offerFiles(const std::vector<std::string>& paths, bool wide = false);
    // From now on GetData hands out the data's own blocks, with releaser as
    // the medium's release object.
    void keepBlocks() { ownsBlocks = true; }
    // From now on GetData succeeds with a medium that holds no memory (and
    // names releaser).
    void handOutNoMemory() { noMemory = true; }

    ReleaseCounter releaser;
    HGLOBAL lastHandedOut = nullptr; // the block of the last GetData
    int getDataCalls = 0;
    std::vector<CLIPFORMAT> queried; // the formats asked of QueryGetData, in order

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                      DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** advises) override;

  private:
    // The bytes offered for a format, or null when it is not offered.
    const std::vector<char>* bytesFor(const FORMATETC* format) const;
    HGLOBAL ownBlock(const std::vector<char>& bytes);

    std::vector<char> text;  // empty: no text offered
    std::vector<char> files; // empty: no files offered
    std::vector<HGLOBAL> kept;
    bool ownsBlocks = false;
    bool noMemory = false;
};

#endif
