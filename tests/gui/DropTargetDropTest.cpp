// Drops on the frame's drop target: the text block or the file list reaches
// the view under the cursor, and the data's medium is given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DesktopLock.h"
#include "support/DropData.h"
#include "support/DropScene.h"

using Paths = std::vector<std::string>;

namespace {

// Drops the data with Control held and an effect that the drop must leave
// as it is; the drop answers S_OK whatever it carried.
void drop(DropScene& scene, IDataObject* data)
{
    DWORD effect = DROPEFFECT_LINK;
    // The point is the same for all drops here and does not decide where the data goes: the view
    // is chosen, and its position reported, by the mouse cursor.
    EXPECT_EQ(scene.target->Drop(data, MK_CONTROL, {1, 1}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_LINK));
}

} // namespace

TEST(DropTargetDrop, TextArrivesWithTheSizeOfItsBlockAsTheCount)
{
    DropScene scene;
    DropData data;
    // The block is larger than its text: the count must be the 64 bytes of the block, not the 9
    // characters, while the item ends at the terminating null.
    data.offerText("dither me", 64);
    drop(scene, &data);
    ASSERT_EQ(scene.record.calls, 1);
    EXPECT_EQ(scene.record.kind, dropText);
    EXPECT_EQ(scene.record.count, 64);
    EXPECT_EQ(scene.record.items, Paths{"dither me"});
}

TEST(DropTargetDrop, DataWithTextAndFilesIsDroppedAsText)
{
    DropScene scene;
    DropData data;
    // The files are offered first, so text cannot win merely by having been offered earlier.
    data.offerFiles({"C:\\a.wav"});
    data.offerText("both", 5);
    drop(scene, &data);
    ASSERT_EQ(scene.record.calls, 1);
    EXPECT_EQ(scene.record.kind, dropText);
    EXPECT_EQ(scene.record.items, Paths{"both"});
    EXPECT_EQ(data.getDataCalls, 1) << "the file list is not even asked for";
}

TEST(DropTargetDrop, FilesArriveAsTheirPathsInOrderFromNarrowAndWideLists)
{
    // A path with a space, one on another drive and one with .lnk in the middle, which is no
    // shortcut and must pass unchanged.
    const Paths paths{"C:\\music\\take 1.wav", "D:\\b.aif", "C:\\notes.lnk.txt"};
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        // A new scene and new data for each round, so the record's call count starts again from 0.
        DropScene scene;
        DropData data;
        data.offerFiles(paths, wide);
        drop(scene, &data);
        ASSERT_EQ(scene.record.calls, 1);
        EXPECT_EQ(scene.record.kind, dropFiles);
        EXPECT_EQ(scene.record.count, 3);
        EXPECT_EQ(scene.record.items, paths);
    }
}

TEST(DropTargetDrop, APathTooLongForTheBufferIsLeftOutNotCut)
{
    const std::string tooLong = "C:\\" + std::string(1500, 'x') + ".wav";
    // The longest path that fits: 3 characters of drive and pathCapacity - 4 of name make
    // pathCapacity - 1, which leaves one place for the terminating null.
    const std::string longest = "C:\\" + std::string(FrameDropTarget::pathCapacity - 4, 'y');
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        DropScene scene;
        DropData data;
        // The long path stands in the middle to show that the one after it still arrives. The
        // count is then 2, the paths delivered, not the 3 offered.
        data.offerFiles({"C:\\first.wav", tooLong, longest}, wide);
        drop(scene, &data);
        ASSERT_EQ(scene.record.calls, 1);
        EXPECT_EQ(scene.record.count, 2);
        EXPECT_EQ(scene.record.items, (Paths{"C:\\first.wav", longest}));
    }
}

TEST(DropTargetDrop, TheMediumIsFreedOrHandedToItsReleaseObject)
{
    {
        DropScene scene;
        DropData data;
        data.offerFiles({"C:\\a.wav"});
        drop(scene, &data);
        ASSERT_NE(data.lastHandedOut, nullptr);
        // GlobalSize answers 0 for a handle that is no longer valid, which is how the freed block
        // is recognised.
        EXPECT_EQ(GlobalSize(data.lastHandedOut), 0u) << "the handed-out block was not freed";
    }
    {
        DropScene scene;
        DropData data;
        data.offerText("kept", 5);
        // The medium now carries a release object. By OLE's rules the receiver then releases that
        // object once and leaves the memory to it, so the block must still have its 5 bytes.
        data.keepBlocks();
        drop(scene, &data);
        EXPECT_EQ(scene.record.calls, 1);
        EXPECT_EQ(data.releaser.references, 0) << "the release object was not released once";
        EXPECT_EQ(GlobalSize(data.lastHandedOut), 5u) << "a block with a release object was freed";
    }
}

TEST(DropTargetDrop, AMediumWithoutMemoryDropsNothingButIsGivenBack)
{
    DropScene scene;
    DropData data;
    data.offerText("absent", 7);
    // The format is offered and a medium handed out, but there is no block in it. The view hears
    // nothing, yet the release object must still be released.
    data.handOutNoMemory();
    drop(scene, &data);
    EXPECT_EQ(scene.record.calls, 0);
    EXPECT_EQ(data.releaser.references, 0);
}

TEST(DropTargetDrop, DataWithNeitherFormatAndNoDataDropNothing)
{
    DropScene scene;
    DropData neither;
    drop(scene, &neither);
    // Null data is accepted like data without a usable format: the answer is S_OK and the effect
    // stays as it was.
    drop(scene, nullptr);
    EXPECT_EQ(scene.record.calls, 0);
}

TEST(DropTargetDrop, TheDropGoesToTheViewUnderTheCursorWithItsPosition)
{
    // Declared first and so destroyed last, after the scene. The mouse cursor moved below is
    // shared by the whole desktop.
    DesktopLock desktop;
    POINT saved{};
    GetCursorPos(&saved);
    DropScene scene({30, 20, 50, 40});
    DropData data;
    data.offerText("here", 5);

    // The middle of the view, which spans 30 to 50 across and 20 to 40 down; (200, 200) further on
    // lies well outside it.
    ASSERT_TRUE(SetCursorPos(40, 30));
    drop(scene, &data);
    ASSERT_EQ(scene.record.calls, 1);
    EXPECT_EQ(scene.record.where.x, 40);
    EXPECT_EQ(scene.record.where.y, 30);

    ASSERT_TRUE(SetCursorPos(200, 200));
    drop(scene, &data);
    // Still the one call from the first drop: the second is answered with S_OK but reaches no
    // view.
    EXPECT_EQ(scene.record.calls, 1) << "a view away from the cursor was offered the drop";
    SetCursorPos(saved.x, saved.y);
}
