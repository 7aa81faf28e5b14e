// The OLE drop target that a frame registers on its native window. It
// accepts drags that carry text or files, gives the copy (Control held) or
// move feedback, and on a drop hands the frame the text block or the list of
// dropped paths, with shell shortcuts replaced by their targets. OLE calls it
// on the user-interface thread that registered it.
#pragma once

#include <cstdint>

#include "gui/Windows.h"

class GuiFrame;

class FrameDropTarget : public IDropTarget {
  public:
    // No reference yet: RegisterDragDrop takes the first one, and the last
    // Release (from RevokeDragDrop) deletes the object.
    explicit FrameDropTarget(GuiFrame* frame);
    FrameDropTarget(const FrameDropTarget&) = delete;
    FrameDropTarget& operator=(const FrameDropTarget&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    virtual ~FrameDropTarget();

    // Rewrites a path buffer of pathCapacity bytes in place with the target
    // of the shortcut it names (short form); false, path unchanged, when it
    // is no ".lnk" file or cannot be resolved.
    static bool resolveShortcut(char* path);
    static constexpr std::int32_t pathCapacity = 1024;

    std::int32_t referenceCount = 0;
    bool acceptData = false; // the data being dragged offers text or files
    GuiFrame* frame;         // not owned
};
