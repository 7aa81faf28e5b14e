#include "host/win/InfoEditorBase.h"

#include <cstring>

namespace {

constexpr const char* kUnknownLine = "????????????";
// Longer texts are refused rather than cut.
constexpr std::size_t kLongestLine = InfoEditorBase::lineCapacity - 2;

// Copies text with its NUL when it has at most kLongestLine characters;
// reads no further than that many characters and the NUL.
void copyShortLine(char (&line)[InfoEditorBase::lineCapacity], const char* text)
{
    if (text == nullptr)
        return;
    std::size_t length = 0;
    while (text[length] != '\0') {
        if (length == kLongestLine)
            return;
        ++length;
    }
    // memmove: the text may be the line itself.
    std::memmove(line, text, length + 1);
}

} // namespace

InfoEditorBase::InfoEditorBase(ExtendedEffectBase* owner) : GuiEditorBase(owner), infoLines{}
{
    for (auto& line : infoLines)
        std::strcpy(line, kUnknownLine);
}

float InfoEditorBase::queryValue(std::int32_t)
{
    return 0.0f;
}

void InfoEditorBase::setInfoLines(const char* first, const char* second, const char* third)
{
    copyShortLine(infoLines[0], first);
    copyShortLine(infoLines[1], second);
    copyShortLine(infoLines[2], third);
}
