// The base of everything a frame shows and routes input to: the frame itself
// and every control. It holds a rectangle, a few flags and a reference
// count, and fixes the virtual operations, in this order, that all derived
// classes keep; its own behaviour is that of a view that does nothing,
// handles nothing and accepts nothing. User-interface thread only.
//
// The set of operations is fixed, and part of it is there for that alone:
// nothing in Stipple calls onNotify, focusLost, focusGained, enableMouse,
// setMouseArea, getMouseArea, setTransparent, isTransparent, setBounds,
// getBounds, setOwnerFrame, setOwnerView or refCount.
#pragma once

#include <cstdint>

#include "gui/DropKind.h"
#include "gui/GuiPoint.h"
#include "gui/GuiRect.h"

class FrameOwner;
class GuiFrame;
class PaintContext;
struct KeyEvent;

class GuiView {
  public:
    // One reference, held by the creator; bounds and mouse area both rect.
    explicit GuiView(const GuiRect& rect);
    GuiView(const GuiView&) = delete;
    GuiView& operator=(const GuiView&) = delete;

    virtual ~GuiView();
    virtual void paint(PaintContext& context);
    virtual void paintArea(PaintContext& context, const GuiRect& area);
    virtual bool touchesArea(const GuiRect& area);
    virtual void onMouseDown(PaintContext& context, const GuiPoint& where);
    virtual void repaintIfNeeded(PaintContext& context);
    virtual std::int32_t onNotify(GuiView* sender, std::int32_t message);
    // -1: not handled.
    virtual std::int32_t onKeyPressed(KeyEvent* key);
    virtual std::int32_t onKeyReleased(KeyEvent* key);
    // The items are valid only during the call.
    virtual bool acceptDrop(char** items, std::int32_t count, DropKind kind, const GuiPoint& where);
    // context may be null (a wheel event outside any paint).
    virtual bool onScroll(PaintContext* context, const GuiPoint& where, float distance);
    virtual void focusLost(PaintContext& context);
    virtual void focusGained(PaintContext& context);
    virtual bool needsRepaint();
    virtual void setNeedsRepaint(bool flag);
    virtual void enableMouse(bool flag);
    virtual bool acceptsMouse();
    // The mouse area is stored and reported only: no hit test uses it.
    virtual void setMouseArea(const GuiRect& rect);
    virtual GuiRect& getMouseArea(GuiRect& rect);
    // Edges included.
    virtual bool containsPoint(const GuiPoint& where);
    virtual void setTransparent(bool flag);
    virtual bool isTransparent();
    // Raises the repaint flag.
    virtual void setBounds(const GuiRect& rect);
    virtual GuiRect& getBounds(GuiRect& rect);
    virtual void setOwnerFrame(GuiFrame* frame);
    virtual void setOwnerView(GuiView* view);
    // The owner (the editor) of the frame holding this view; null outside a
    // frame.
    virtual FrameOwner* ownerEditor();
    virtual bool onRemoved(GuiView* parent);
    virtual bool onAttached(GuiView* parent);
    // Deletes the view when the last reference goes; a count already at 0
    // is left alone.
    virtual void release();
    virtual void retain();
    virtual std::int32_t refCount();

    // Has the owner frame paint this view at once, straight into its window
    // (the frame's repaintChild); nothing outside a frame.
    void repaintNow();

    std::int32_t referenceCount = 1;
    GuiRect bounds;
    GuiRect mouseArea;
    GuiFrame* ownerFrame = nullptr;
    GuiView* ownerView = nullptr;
    bool repaintPending = false;
    bool mouseEnabled = true;
    bool transparent = false;
};
