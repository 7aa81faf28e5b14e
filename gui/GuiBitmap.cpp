/*
 * Loads a bitmap from the module's resources and copies parts of it to a paint context, either
 * whole or through a mask made from the key colour. The mask is built at the first keyed copy and
 * kept until destruction. Holders pair retain with release, and the release that brings the count
 * to zero deletes the object.
 */
#include "gui/GuiBitmap.h"

#include "gui/KeyedCopy.h"
#include "gui/PaintContext.h"
#include "gui/Windows.h"
#include "module/ModuleHandle.h"

GuiBitmap::GuiBitmap(std::int32_t resourceId) : resourceId(resourceId)
{
    handle = LoadBitmapA(static_cast<HINSTANCE>(moduleHandle), MAKEINTRESOURCEA(resourceId & 0xFFFF));
    BITMAP description;
    if (handle && GetObjectA(handle, sizeof description, &description)) {
        width = description.bmWidth;
        height = description.bmHeight;
    }
}

GuiBitmap::~GuiBitmap()
{
    if (handle)
        DeleteObject(handle);
    if (maskHandle)
        DeleteObject(maskHandle);
}

void GuiBitmap::retain()
{
    ++referenceCount;
}

void GuiBitmap::release()
{
    // Without a counted reference this does nothing, so the count cannot go negative.
    if (referenceCount <= 0)
        return;
    if (--referenceCount == 0)
        delete this;
}

void GuiBitmap::setKeyColor(GuiColor color)
{
    keyColor = color;
}

void GuiBitmap::blit(PaintContext& context, const GuiRect& area, const GuiPoint& source)
{
    if (!handle)
        return;
    HDC bitmapContext = CreateCompatibleDC(context.deviceContext);
    HGDIOBJ previous = SelectObject(bitmapContext, handle);
    BitBlt(context.deviceContext, area.left, area.top, area.width(), area.height(), bitmapContext, source.x,
           source.y, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one is
    // put back first.
    SelectObject(bitmapContext, previous);
    DeleteDC(bitmapContext);
}

void GuiBitmap::blitKeyed(PaintContext& context, const GuiRect& area, const GuiPoint& source)
{
    if (!handle)
        return;
    // Made once from the colour of that moment, so setKeyColor belongs before the first keyed
    // copy.
    if (!maskHandle)
        maskHandle = makeKeyMask(context.deviceContext, handle, keyColor.windowsValue());
    HDC bitmapContext = CreateCompatibleDC(context.deviceContext);
    HGDIOBJ previous = SelectObject(bitmapContext, handle);
    maskedCopy(context, area, source, bitmapContext, maskHandle);
    SelectObject(bitmapContext, previous);
    DeleteDC(bitmapContext);
}
