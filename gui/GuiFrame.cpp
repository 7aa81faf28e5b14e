// The frame's life, its child list, its modal child, its backdrop and the
// tag links that turn a control's edit into the host's edit requests.
#include "gui/GuiFrame.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "gui/GuiBitmap.h"

namespace {

constexpr std::int32_t childGrowth = 20;
// A table grown for tag t holds entries 0 to t + tagGrowth.
constexpr std::int32_t tagGrowth = 20;
// The highest tag linkTag takes: the table's capacity (tag + tagGrowth) must
// stay an int32, and its size in bytes must fit in the address space.
constexpr std::int64_t maxTableEntries = std::int64_t(PTRDIFF_MAX / sizeof(TagLink));
constexpr std::int32_t maxTag =
    std::int32_t(std::min<std::int64_t>(INT32_MAX - tagGrowth, maxTableEntries - tagGrowth - 1));

} // namespace

GuiFrame::GuiFrame(const GuiRect& bounds, HWND parentWindow, FrameOwner* owner)
    : GuiView(bounds), editor(owner), parentWindow(parentWindow)
{
    // The one place that initialises OLE: the drop target that the window
    // registers needs it. S_FALSE (already initialised on this thread) is
    // owed its OleUninitialize as well; a thread already in the
    // multithreaded apartment refuses, and uninitialising after a refusal
    // would undo the host's own initialisation.
    oleInitialized = SUCCEEDED(OleInitialize(nullptr));
    openNativeWindow(parentWindow);
}

GuiFrame::~GuiFrame()
{
    setCursorShape(shapeSaved);
    enableDropTarget(false);
    removeAllChildren(true);
    setBackdrop(nullptr);
    if (oleInitialized)
        OleUninitialize();
    if (nativeWindow) {
        // From here on the window procedure no longer finds the frame.
        SetWindowLongPtrA(nativeWindow, GWLP_USERDATA, 0);
        DestroyWindow(nativeWindow);
        unregisterFrameClass();
    }
}

FrameOwner* GuiFrame::ownerEditor()
{
    return editor;
}

void GuiFrame::setBackdrop(GuiBitmap* bitmap)
{
    // Retain first: the new backdrop may be the old one.
    if (bitmap)
        bitmap->retain();
    if (backdrop)
        backdrop->release();
    backdrop = bitmap;
}

bool GuiFrame::addChild(GuiView* view)
{
    if (!view)
        return false;
    if (numChildren == childCapacity) {
        const std::int32_t capacity = childCapacity + childGrowth;
        GuiView** grown = new (std::nothrow) GuiView*[capacity];
        if (!grown)
            return false;
        std::copy(children, children + numChildren, grown);
        delete[] children;
        children = grown;
        childCapacity = capacity;
    }
    children[numChildren++] = view;
    view->ownerFrame = this;
    view->onAttached(this);
    return true;
}

bool GuiFrame::removeChild(GuiView* view, bool release)
{
    GuiView** end = children + numChildren;
    GuiView** found = std::find(children, end, view);
    if (found == end)
        return true;
    std::copy(found + 1, end, found);
    --numChildren;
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
    if (tag > tagLinkCapacity) {
        const std::int32_t capacity = tag + tagGrowth;
        TagLink* grown = new (std::nothrow) TagLink[capacity + 1];
        if (!grown)
            return false;
        const std::int32_t kept = tagLinkCapacity + 1;
        std::copy(tagLinks, tagLinks + kept, grown);
        for (std::int32_t entry = kept; entry <= capacity; ++entry)
            grown[entry].count = 0;
        delete[] tagLinks;
        tagLinks = grown;
        tagLinkCapacity = capacity;
    }
    if (!indices)
        count = 0;
    count = std::clamp(count, std::int32_t(0), TagLink::maxIndices);
    TagLink& link = tagLinks[tag];
    link.count = count;
    std::copy(indices, indices + count, link.indices);
    return true;
}

bool GuiFrame::removeAllChildren(bool release)
{
    for (std::int32_t index = 0; index < numChildren; ++index) {
        GuiView* child = children[index];
        child->onRemoved(this);
        if (release)
            child->release();
    }
    delete[] children;
    children = nullptr;
    numChildren = 0;
    childCapacity = 0;
    delete[] tagLinks;
    tagLinks = nullptr;
    tagLinkCapacity = -1;
    return true;
}

bool GuiFrame::hasChild(GuiView* view)
{
    return std::find(children, children + numChildren, view) != children + numChildren;
}

std::int32_t GuiFrame::childCount()
{
    return numChildren;
}

GuiView* GuiFrame::childAt(std::int32_t index)
{
    if (index < 0 || index >= numChildren)
        return nullptr;
    return children[index];
}

bool GuiFrame::setModalChild(GuiView* view)
{
    if (view && modalChild)
        return false;
    if (modalChild)
        modalChild->onRemoved(this);
    modalChild = view;
    if (view)
        view->onAttached(this);
    return true;
}

namespace {

// Sends one request per parameter that tag stands for: the tag's linked
// indices, or the tag itself while no tag has been linked.
template <typename Request> void requestForTag(const GuiFrame& frame, std::int32_t tag, Request request)
{
    FrameOwner* owner = frame.editor;
    if (!owner || tag < 0)
        return;
    if (!frame.tagLinks) {
        request(*owner, tag);
        return;
    }
    if (tag > frame.tagLinkCapacity)
        return;
    const TagLink& link = frame.tagLinks[tag];
    for (std::int32_t index = 0; index < link.count; ++index)
        request(*owner, link.indices[index]);
}

} // namespace

void GuiFrame::beginTagEdit(std::int32_t tag)
{
    requestForTag(*this, tag, [](FrameOwner& owner, std::int32_t index) { owner.beginEdit(index); });
}

void GuiFrame::endTagEdit(std::int32_t tag)
{
    requestForTag(*this, tag, [](FrameOwner& owner, std::int32_t index) { owner.endEdit(index); });
}

void GuiFrame::runEditorIdle()
{
    if (editor)
        editor->runIdleCycle();
}
