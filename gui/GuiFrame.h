// The top view of an editor. It owns the editor's native child window inside
// the host's window, keeps the editor's controls in a list, paints them over
// a backdrop bitmap straight into the window (no back buffer), routes clicks,
// keys, wheel movements and drops to them, repaints at idle time whatever has
// become stale, and turns the start and end of a user's edit on a control
// into begin-edit and end-edit reports to its owner (gui/FrameOwner.h) for
// the parameters linked to the control's tag. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/FrameOwner.h"
#include "gui/GuiView.h"
#include "gui/WindowsHandles.h"

class GuiBitmap;

// Cursor shapes for setCursorShape; any other value changes nothing.
enum CursorShape : std::int32_t {
    shapeSaved = 0, // the cursor that was current before the frame first changed it
    shapeBusy = 1,
    shapeSizeWidth = 2,
    shapeSizeHeight = 3,
    shapeSizeAll = 4,
    shapeSizeRising = 5,
    shapeSizeFalling = 6,
};

// The parameters that a control's tag stands for.
struct TagLink {
    static constexpr std::int32_t maxIndices = 20;
    std::int32_t count;               // 0 to maxIndices
    std::int32_t indices[maxIndices]; // the first count are valid
};

// The tag links of a frame, indexed by tag.
struct TagTable {
    TagLink* links = nullptr;     // entries 0 to highestTag
    std::int32_t highestTag = -1; // the highest index present; -1 without a table
};

class GuiFrame : public GuiView {
  public:
    // The child list grows by this many entries at a time: the plug-in's
    // editor (seven buttons and the about panel) fits in one step, so its
    // list is allocated once.
    static constexpr std::int32_t childGrowth = 20;
    // A tag table grown for tag t holds entries 0 to t + tagGrowth: controls
    // are linked in tag order, so the editor's tags from 1 up grow the table
    // once.
    static constexpr std::int32_t tagGrowth = 20;

    // bounds: the editor's rectangle. With a parent window the frame opens
    // its native child window there and registers it as a drop target.
    GuiFrame(const GuiRect& bounds, HWND parentWindow, FrameOwner* owner);
    // Restores the cursor, revokes the drop target, releases every child and
    // the backdrop, and destroys the native window.
    ~GuiFrame() override;

    // Overridden view operations.
    void paint(PaintContext& context) override;
    void paintArea(PaintContext& context, const GuiRect& area) override;
    void onMouseDown(PaintContext& context, const GuiPoint& where) override;
    void repaintIfNeeded(PaintContext& context) override;
    std::int32_t onKeyPressed(KeyEvent* key) override;
    std::int32_t onKeyReleased(KeyEvent* key) override;
    bool acceptDrop(char** items, std::int32_t count, DropKind kind, const GuiPoint& where) override;
    bool onScroll(PaintContext* context, const GuiPoint& where, float distance) override;
    FrameOwner* ownerEditor() override;

    // The frame's own virtual operations, in slot order.

    // Takes over the caller's reference; false (list unchanged) for a null
    // view or when the list cannot grow.
    virtual bool addChild(GuiView* view);
    // Always true, found or not; the view's ownerFrame and the modal child
    // are left as they are.
    virtual bool removeChild(GuiView* view, bool release);
    virtual bool addChildLinked(GuiView* view, std::int32_t tag, std::int32_t count,
                                const std::int32_t* indices);
    // A count above 20 keeps the first 20 indices; a negative count or no
    // indices links nothing. A negative tag is refused (false, table
    // unchanged), as is a tag whose table cannot be had.
    virtual bool linkTag(std::int32_t tag, std::int32_t count, const std::int32_t* indices);
    // Also discards the tag-link table.
    virtual bool removeAllChildren(bool release);
    virtual bool hasChild(GuiView* view);
    virtual std::int32_t childCount();
    // Null for an index outside 0 .. childCount() - 1.
    virtual GuiView* childAt(std::int32_t index);

    // Releases the old backdrop and retains the new one; either may be null.
    void setBackdrop(GuiBitmap* bitmap);
    // Paints the view at once when it is a child, otherwise the whole frame.
    void repaintChild(GuiView* view);
    // The idle-time repaint; waits for the window's first real paint.
    void repaintStale();
    bool hasStaleViews();
    // Refuses a view while a modal child is set (also the same view).
    bool setModalChild(GuiView* view);
    // Begin-edit and end-edit reports to the owner for the parameters linked
    // to tag; with no tag ever linked, for the parameter with the tag's own
    // index. A negative tag names no parameter and reports nothing.
    void beginTagEdit(std::int32_t tag);
    void endTagEdit(std::int32_t tag);
    // Lets the owner run its throttled idle cycle during a control's mouse
    // handling.
    void runEditorIdle();
    // The cursor position relative to the native window's top-left corner
    // (screen coordinates without a window); always true.
    bool cursorLocation(GuiPoint& point);
    // The modal child, or the last child whose bounds hold the cursor.
    GuiView* childUnderCursor();
    // shape: a CursorShape.
    void setCursorShape(std::int32_t shape);
    // False without a parent, or when the window cannot be made.
    bool openNativeWindow(HWND parent);
    // Registers (true) or revokes (false) the window's drop target; false
    // when there is no window to register it for.
    bool enableDropTarget(bool flag);
    // The window is being destroyed: the frame is closed from now on and its
    // drop target revoked while the window still exists (once it is gone the
    // revocation fails, and OLE's reference would keep the target alive).
    void onWindowDestroyed();

    // The process-wide registration of the frame window class, use-counted
    // across frames.
    static bool registerFrameClass();
    static void unregisterFrameClass();
    // "Plugin" and moduleHandle as eight lowercase hexadecimal digits; set by
    // the first registration.
    static const char* frameClassName();
    // Writes the class name for an instance handle: "Plugin" and the low 32
    // bits of the handle as eight lowercase hexadecimal digits.
    static constexpr std::size_t classNameCapacity = 24;
    static void formatClassName(char (&name)[classNameCapacity], const void* instance);

    // The frame's state as it stands, for the editor and the tests.
    GuiBitmap* backdrop() const { return backdropBitmap; }
    GuiView* modalChild() const { return modal; }
    std::int32_t childCapacity() const { return children.capacity; }
    const TagTable& tagTable() const { return tags; }
    HWND nativeWindow() const { return window.handle; }
    bool isOpen() const { return window.open; }
    bool notYetPainted() const { return window.notYetPainted; }
    bool dropTargetRegistered() const { return window.dropTargetRegistered; }
    HCURSOR savedCursor() const { return cursor.saved; }
    bool oleInitialized() const { return oleOwed; }

  private:
    std::int32_t askForKey(KeyEvent* key, std::int32_t (GuiView::*ask)(KeyEvent*));
    // Reports an edit of every parameter that tag stands for to the owner.
    void reportForTag(std::int32_t tag, void (FrameOwner::*report)(std::int32_t));

    // The children in insertion order, one reference held on each.
    struct ChildList {
        GuiView** views = nullptr;
        std::int32_t count = 0;
        std::int32_t capacity = 0; // grows in steps of childGrowth
    };
    // The native child window and what the frame knows of it.
    struct NativeWindow {
        HWND handle = nullptr;
        bool open = true;          // until the window is destroyed
        bool notYetPainted = true; // until the first real paint
        bool dropTargetRegistered = false;
    };
    // The cursor that was current before the frame first changed it.
    struct SavedCursor {
        HCURSOR saved = nullptr;
        bool taken = false; // saved holds it (which may be null)
    };

    FrameOwner* owner;                   // not owned; null for a frame of no editor
    GuiBitmap* backdropBitmap = nullptr; // one reference held
    GuiView* modal = nullptr;
    ChildList children;
    TagTable tags;
    NativeWindow window;
    SavedCursor cursor;
    bool oleOwed = false; // OleInitialize succeeded and is owed its OleUninitialize
};
