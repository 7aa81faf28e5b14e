// A view that notes every call a frame routes to it, and answers keys,
// drops and the wheel as the test sets, for tests of the frame's routing
// and painting. Calls of several views can share one log, to show order.
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <string>
#include <vector>

#include "gui/GuiView.h"
#include "gui/PaintContext.h"

// Counts and last arguments live in the view itself, while log and deletions belong to the test.
// Both pointers may be null; otherwise they must outlive the view.
class RecordingView : public GuiView {
  public:
    RecordingView(const GuiRect& rect, const char* name = "", std::vector<std::string>* log = nullptr,
                  int* deletions = nullptr)
        : GuiView(rect), name(name), log(log), deletions(deletions)
    {
    }
    ~RecordingView() override
    {
        // The counter lies outside the view because a test can read it only after the view is
        // gone.
        if (deletions)
            ++*deletions;
    }

    void paint(PaintContext& context) override
    {
        ++paintings;
        note("paint", context);
        GuiView::paint(context);
    }
    void paintArea(PaintContext& context, const GuiRect& area) override
    {
        ++areaPaintings;
        lastArea = area;
        note("paintArea", context);
        // The qualified call skips RecordingView::paint, so an area painting adds neither to
        // paintings nor a "paint" entry to the log.
        GuiView::paint(context);
    }
    void repaintIfNeeded(PaintContext& context) override
    {
        // Noted before the base call, so anything that call logs comes after this entry.
        note("repaintIfNeeded", context);
        GuiView::repaintIfNeeded(context);
    }
    void onMouseDown(PaintContext& context, const GuiPoint& where) override
    {
        ++clicks;
        lastPoint = where;
        note("click", context);
    }
    std::int32_t onKeyPressed(KeyEvent* /*key*/) override
    {
        note("keyPressed");
        return keyAnswer;
    }
    std::int32_t onKeyReleased(KeyEvent* /*key*/) override
    {
        note("keyReleased");
        return keyAnswer;
    }
    bool acceptDrop(char** /*items*/, std::int32_t /*count*/, DropKind /*kind*/,
                    const GuiPoint& where) override
    {
        lastPoint = where;
        note("drop");
        return dropAnswer;
    }
    bool onScroll(PaintContext* context, const GuiPoint& where, float distance) override
    {
        lastPoint = where;
        lastDistance = distance;
        // The context is a pointer here and may be null, which is recorded as null handles. That
        // is why the plain note is used below: the other overload reads the context.
        lastDeviceContext = context ? context->deviceContext : nullptr;
        lastWindow = context ? context->window : nullptr;
        note("scroll");
        return scrollAnswer;
    }
    bool onAttached(GuiView* parent) override
    {
        ++attachments;
        lastParent = parent;
        return true;
    }
    bool onRemoved(GuiView* parent) override
    {
        ++removals;
        lastParent = parent;
        return true;
    }

    // Only the pointer is kept, so the text must outlive the view; a string literal does.
    const char* name;
    std::vector<std::string>* log;
    int* deletions;
    // The three answers are set by the test before it sends the event.
    std::int32_t keyAnswer = -1;
    bool dropAnswer = false;
    bool scrollAnswer = false;

    int paintings = 0;     // through paint
    int areaPaintings = 0; // through paintArea
    int clicks = 0;
    int attachments = 0;
    int removals = 0;
    GuiRect lastArea{};
    GuiPoint lastPoint{-1, -1};
    float lastDistance = 0.0f;
    GuiView* lastParent = nullptr;
    HDC lastDeviceContext = nullptr; // of the last paint, click or scroll
    HWND lastWindow = nullptr;

  private:
    // An entry reads "name what", such as "left click" for a view named left, which tells views
    // apart in a shared log.
    void note(const char* what)
    {
        if (log)
            log->push_back(std::string(name) + " " + what);
    }
    void note(const char* what, PaintContext& context)
    {
        lastDeviceContext = context.deviceContext;
        lastWindow = context.window;
        note(what);
    }
};

#endif
