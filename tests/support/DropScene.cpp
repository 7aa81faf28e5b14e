/*
 * Builds a windowless frame with a recording child and a drop target, and writes each drop into
 * the scene's record, replacing the previous details.
 */
#ifdef _WIN32

#include "DropScene.h"

#include <cstring>

bool DropRecorder::acceptDrop(char** items, std::int32_t count, DropKind kind, const GuiPoint& where)
{
    ++record.calls;
    record.kind = kind;
    record.count = count;
    record.where = where;
    record.items.clear();
    // For text, count bounds the bytes searched: "abc" followed by zeros with count 8 is stored as
    // "abc".
    if (kind == dropText)
        record.items.emplace_back(items[0], strnlen(items[0], std::size_t(count)));
    else
        record.items.assign(items, items + count);
    return true;
}

DropScene::DropScene(const GuiRect& childBounds)
    : frame(new GuiFrame({0, 0, 282, 161}, nullptr, nullptr)), target(new FrameDropTarget(frame.get()))
{
    frame->addChild(new DropRecorder(childBounds, record));
    target->AddRef();
}

DropScene::~DropScene()
{
    // Runs before the members are destroyed, so the frame still exists during this call.
    target->Release();
}

#endif
