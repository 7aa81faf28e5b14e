#include "gui/KeyedCopy.h"

#include "gui/PaintContext.h"

HBITMAP makeKeyMask(HDC deviceContext, HBITMAP bitmap, COLORREF keyColor)
{
    HDC sourceContext = CreateCompatibleDC(deviceContext);
    HGDIOBJ previousSource = SelectObject(sourceContext, bitmap);
    BITMAP description{};
    GetObjectA(bitmap, sizeof description, &description);
    POINT size{description.bmWidth, description.bmHeight};
    DPtoLP(sourceContext, &size, 1);

    HDC maskContext = CreateCompatibleDC(deviceContext);
    HBITMAP mask = CreateBitmap(size.x, size.y, 1, 1, nullptr);
    HGDIOBJ previousMask = SelectObject(maskContext, mask);
    SetMapMode(sourceContext, GetMapMode(deviceContext));

    // A colour-to-monochrome copy sets the pixels that equal the source's
    // background colour and clears all others: that is the mask.
    COLORREF previousBackground = SetBkColor(sourceContext, keyColor);
    BitBlt(maskContext, 0, 0, size.x, size.y, sourceContext, 0, 0, SRCCOPY);
    SetBkColor(sourceContext, previousBackground);

    SelectObject(maskContext, previousMask);
    SelectObject(sourceContext, previousSource);
    DeleteDC(maskContext);
    DeleteDC(sourceContext);
    return mask;
}

void maskedCopy(PaintContext& context, const GuiRect& area, const GuiPoint& source, HDC bitmapContext,
                HBITMAP mask)
{
    HDC target = context.deviceContext;
    const int width = area.width();
    const int height = area.height();
    const int sx = source.x;
    const int sy = source.y;

    // Fresh memory device contexts draw with black text on a white
    // background; the monochrome-to-colour copies below rely on that.
    HDC inverseContext = CreateCompatibleDC(target);
    HDC workContext = CreateCompatibleDC(target);
    HDC saveContext = CreateCompatibleDC(target);
    HDC maskContext = CreateCompatibleDC(target);
    HBITMAP inverse = CreateBitmap(width, height, 1, 1, nullptr);
    HBITMAP work = CreateCompatibleBitmap(target, width, height);
    HBITMAP save = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ previousInverse = SelectObject(inverseContext, inverse);
    HGDIOBJ previousWork = SelectObject(workContext, work);
    HGDIOBJ previousSave = SelectObject(saveContext, save);
    HGDIOBJ previousMask = SelectObject(maskContext, mask);

    // Keep the bitmap's own pixels, which step 5 changes.
    BitBlt(saveContext, 0, 0, width, height, bitmapContext, sx, sy, SRCCOPY);
    // The inverse mask is set where the bitmap is opaque.
    BitBlt(inverseContext, 0, 0, width, height, maskContext, sx, sy, NOTSRCCOPY);
    // What lies underneath.
    BitBlt(workContext, 0, 0, width, height, target, area.left, area.top, SRCCOPY);
    // Punch the shape: the background survives where the key colour was and
    // turns black where the bitmap is opaque.
    BitBlt(workContext, 0, 0, width, height, maskContext, sx, sy, SRCAND);
    // Turn the bitmap's key-coloured pixels black ...
    BitBlt(bitmapContext, sx, sy, width, height, inverseContext, 0, 0, SRCAND);
    // ... so that OR-ing it in adds only its opaque pixels.
    BitBlt(workContext, 0, 0, width, height, bitmapContext, sx, sy, SRCPAINT);
    // The one copy that the visible device context sees.
    BitBlt(target, area.left, area.top, width, height, workContext, 0, 0, SRCCOPY);
    // Put the bitmap's pixels back: other holders share it.
    BitBlt(bitmapContext, sx, sy, width, height, saveContext, 0, 0, SRCCOPY);

    SelectObject(maskContext, previousMask);
    SelectObject(saveContext, previousSave);
    SelectObject(workContext, previousWork);
    SelectObject(inverseContext, previousInverse);
    DeleteObject(inverse);
    DeleteObject(work);
    DeleteObject(save);
    DeleteDC(maskContext);
    DeleteDC(saveContext);
    DeleteDC(workContext);
    DeleteDC(inverseContext);
}
