// A frame without a native window, one child view that records every drop
// offered to it, and a drop target serving the frame: what a drop test
// drives. The child covers the whole screen unless given its own bounds, so
// that every drop reaches it wherever the cursor is. Test thread only.
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/FrameDropTarget.h"
#include "gui/GuiFrame.h"
#include "gui/GuiView.h"

// What the child received.
struct DropRecord {
    int calls = 0;
    DropKind kind = dropFiles;
    std::int32_t count = -1;
    // The paths, or the one text up to its first zero byte.
    std::vector<std::string> items;
    GuiPoint where{};
};

class DropRecorder : public GuiView {
  public:
    DropRecorder(const GuiRect& bounds, DropRecord& record) : GuiView(bounds), record(record) {}
    bool acceptDrop(char** items, std::int32_t count, DropKind kind, const GuiPoint& where) override;

  private:
    DropRecord& record;
};

class DropScene {
  public:
    static constexpr GuiRect everywhere{-100000, -100000, 100000, 100000};

    explicit DropScene(const GuiRect& childBounds = everywhere);
    ~DropScene();
    DropScene(const DropScene&) = delete;
    DropScene& operator=(const DropScene&) = delete;

    DropRecord record;
    std::unique_ptr<GuiFrame> frame;
    FrameDropTarget* target; // one reference held by the scene
};

#endif
