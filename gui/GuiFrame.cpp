// The frame's life, its child list, its modal child, its backdrop and the
// tag links that turn a control's edit into the host's edit requests.
#include "gui/GuiFrame.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "gui/GuiBitmap.h"
#include "gui/Windows.h"

namespace {

// The highest tag linkTag takes: the table's capacity (tag + tagGrowth) must
// stay an int32, and its size in bytes must fit in the address space.
constexpr std::int64_t maxTableEntries = std::int64_t(PTRDIFF_MAX / sizeof(TagLink));
constexpr std::int32_t maxTag = std::int32_t(
    std::min<std::int64_t>(INT32_MAX - GuiFrame::tagGrowth, maxTableEntries - GuiFrame::tagGrowth - 1));

} // namespace

GuiFrame::GuiFrame(const GuiRect& bounds, HWND parentWindow, FrameOwner* owner)
    : GuiView(bounds), owner(owner)
{
    // The one place that initialises OLE: the drop target that the window
    // registers needs it. S_FALSE (already initialised on this thread) is
    // owed its OleUninitialize as well; a thread already in the
    // multithreaded apartment refuses, and uninitialising after a refusal
    // would undo the host's own initialisation.
    oleOwed = SUCCEEDED(OleInitialize(nullptr));
    openNativeWindow(parentWindow);
}

GuiFrame::~GuiFrame()
{
    setCursorShape(shapeSaved);
    enableDropTarget(false);
    removeAllChildren(true);
    setBackdrop(nullptr);
    if (oleOwed)
        OleUninitialize();
    if (window.handle) {
        // From here on the window procedure no longer finds the frame.
        SetWindowLongPtrA(window.handle, GWLP_USERDATA, 0);
        DestroyWindow(window.handle);
        unregisterFrameClass();
    }
}

FrameOwner* GuiFrame::ownerEditor()
{
    return owner;
}

void GuiFrame::setBackdrop(GuiBitmap* bitmap)
{
    // Retain first: the new backdrop may be the old one.
    if (bitmap)
        bitmap->retain();
    if (backdropBitmap)
        backdropBitmap->release();
    backdropBitmap = bitmap;
}

bool GuiFrame::addChild(GuiView* view)
{
    if (!view)
        return false;
    if (children.count == children.capacity) {
        const std::int32_t capacity = children.capacity + childGrowth;
        GuiView** grown = new (std::nothrow) GuiView*[capacity];
        if (!grown)
            return false;
        std::copy(children.views, children.views + children.count, grown);
        delete[] children.views;
        children.views = grown;
        children.capacity = capacity;
    }
    children.views[children.count++] = view;
    view->ownerFrame = this;
    view->onAttached(this);
    return true;
}

bool GuiFrame::removeChild(GuiView* view, bool release)
{
    GuiView** end = children.views + children.count;
    GuiView** found = std::find(children.views, end, view);
    if (found == end)
        return true;
    std::copy(found + 1, end, found);
    --children.count;
    view->onRemoved(this);
    if (release)
        view->release();
    return true;
}

bool GuiFrame::addChildLinked(GuiView* view, std::int32_t tag, std::int32_t count,
                              const std::int32_t* indices)
{
    if (!addChild(view))
        return false;
    linkTag(tag, count, indices);
    return true;
}

bool GuiFrame::linkTag(std::int32_t tag, std::int32_t count, const std::int32_t* indices)
{
    if (tag < 0 || tag > maxTag)
        return false;
    if (tag > tags.highestTag) {
        const std::int32_t highest = tag + tagGrowth;
        TagLink* grown = new (std::nothrow) TagLink[highest + 1];
        if (!grown)
            return false;
        const std::int32_t kept = tags.highestTag + 1;
        std::copy(tags.links, tags.links + kept, grown);
        for (std::int32_t entry = kept; entry <= highest; ++entry)
            grown[entry].count = 0;
        delete[] tags.links;
        tags.links = grown;
        tags.highestTag = highest;
    }
    if (!indices)
        count = 0;
    count = std::clamp(count, std::int32_t(0), TagLink::maxIndices);
    TagLink& link = tags.links[tag];
    link.count = count;
    std::copy(indices, indices + count, link.indices);
    return true;
}

bool GuiFrame::removeAllChildren(bool release)
{
    for (std::int32_t index = 0; index < children.count; ++index) {
        GuiView* child = children.views[index];
        child->onRemoved(this);
        if (release)
            child->release();
    }
    delete[] children.views;
    children = ChildList{};
    delete[] tags.links;
    tags = TagTable{};
    return true;
}

bool GuiFrame::hasChild(GuiView* view)
{
    GuiView** end = children.views + children.count;
    return std::find(children.views, end, view) != end;
}

std::int32_t GuiFrame::childCount()
{
    return children.count;
}

GuiView* GuiFrame::childAt(std::int32_t index)
{
    if (index < 0 || index >= children.count)
        return nullptr;
    return children.views[index];
}

bool GuiFrame::setModalChild(GuiView* view)
{
    if (view && modal)
        return false;
    if (modal)
        modal->onRemoved(this);
    modal = view;
    if (view)
        view->onAttached(this);
    return true;
}

// One report per parameter that tag stands for: the tag's linked indices,
// or the tag itself while no tag has been linked.
void GuiFrame::reportForTag(std::int32_t tag, void (FrameOwner::*report)(std::int32_t))
{
    if (!owner || tag < 0)
        return;
    if (!tags.links) {
        (owner->*report)(tag);
        return;
    }
    if (tag > tags.highestTag)
        return;
    const TagLink& link = tags.links[tag];
    for (std::int32_t index = 0; index < link.count; ++index)
        (owner->*report)(link.indices[index]);
}

void GuiFrame::beginTagEdit(std::int32_t tag)
{
    reportForTag(tag, &FrameOwner::beginEdit);
}

void GuiFrame::endTagEdit(std::int32_t tag)
{
    reportForTag(tag, &FrameOwner::endEdit);
}

void GuiFrame::runEditorIdle()
{
    if (owner)
        owner->runIdleCycle();
}
