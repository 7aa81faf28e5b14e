// The information lines of the editor base that shows them.
#include <gtest/gtest.h>

#include <string>

#include "CountingEditor.h"
#include "support/RecordingEffect.h"

TEST(InfoEditorBase, AFreshEditorShowsQuestionMarks)
{
    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    for (const auto& line : editor->infoLines)
        EXPECT_STREQ("????????????", line);
    // The base answers 0 for a parameter's value.
    EXPECT_EQ(0.0f, editor->queryValue(0));
}

TEST(InfoEditorBase, EachLineTakesOnlyATextShorterThan63Characters)
{
    RecordingEffect effect;
    auto* editor = new CountingEditor(&effect);
    // These two lengths sit on either side of the limit: 62 characters are taken, 63 are refused
    // whole rather than cut short, and the line keeps its former text.
    const std::string fits(62, 'a');
    const std::string tooLong(63, 'b');
    editor->setInfoLines(fits.c_str(), tooLong.c_str(), "third");
    EXPECT_EQ(fits, editor->infoLines[0]);
    EXPECT_STREQ("????????????", editor->infoLines[1]);
    EXPECT_STREQ("third", editor->infoLines[2]);

    // A null pointer leaves its line alone, so one line can be changed by itself.
    editor->setInfoLines(nullptr, "second", nullptr);
    EXPECT_EQ(fits, editor->infoLines[0]);
    EXPECT_STREQ("second", editor->infoLines[1]);
    EXPECT_STREQ("third", editor->infoLines[2]);

    // Unlike null, an empty text is taken and blanks the line.
    editor->setInfoLines("ab", std::string(200, 'c').c_str(), "");
    EXPECT_STREQ("ab", editor->infoLines[0]);
    EXPECT_STREQ("second", editor->infoLines[1]);
    EXPECT_STREQ("", editor->infoLines[2]);
}
