#!/usr/bin/python3
"""Draws the editor's nine bitmaps, 1001.bmp to 1009.bmp, as 24-bit BMP files,
and writes the editor's layout header, editor/DitherEditorLayout.h, from the
same table, so that the buttons sit where the artwork draws them.

Run with Debian's Python and its packages (python3-pil, fonts-dejavu-core):
    /usr/bin/python3 resources/make_artwork.py [DIR]      writes the files (default: beside this script)
                                                          and the layout header
    /usr/bin/python3 resources/make_artwork.py --check DIR  exits 1 unless DIR holds exactly what it draws
                                                          and the layout header is what it writes

The drawing is deterministic: no randomness, no clock, fixed fonts. The
bytes depend on the Pillow and FreeType that draw them, so the files are
made, and checked, with Debian's packages as tools/setup.sh installs them.

Layout that the editor relies on (the tables below, which the layout header
carries to the editor): panels of PANEL_SIZE; button bitmaps of their width
x 32 with the off look (grey-blue) in rows 0-15 and the on look (yellow) in
rows 16-31; the product name inside ABOUT_HOT_SPOT; the panel shows every
button in its off look exactly where the button sits; the about image leaves
ABOUT_TEXT_BOXES free for the lines drawn over it.
"""

import io
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFont

FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")
BOLD = FONT_DIR / "DejaVuSans-Bold.ttf"
CONDENSED_BOLD = FONT_DIR / "DejaVuSansCondensed-Bold.ttf"
REGULAR = FONT_DIR / "DejaVuSans.ttf"

PANEL_SIZE = (282, 161)
BACKDROP_ID = 1001  # the panel; the about image follows it, then the buttons
ABOUT_ID = 1002
HALF_HEIGHT = 16
# Rectangles as (left, top, right, bottom).
ABOUT_HOT_SPOT = (11, 7, 82, 22)
ABOUT_TEXT_BOXES = [(20, 40, 170, 52), (20, 60, 170, 72), (15, 120, 105, 170)]
LAYOUT_HEADER = Path(__file__).resolve().parent.parent / "editor" / "DitherEditorLayout.h"
SUPERSAMPLE = 4  # shapes are drawn this much larger and scaled down, for smooth edges

# The palette: a dark slate panel, grey-blue and yellow button faces, and an
# off-white about card.
PALETTE = {
    "panel": (41, 47, 61),
    "panelDots": (47, 54, 69),
    "header": (28, 32, 43),
    "accent": (244, 190, 52),
    "logoLight": (255, 226, 120),
    "frame": (63, 71, 89),
    "caption": (160, 172, 194),
    "name": (236, 239, 244),
    "faceBorder": (20, 24, 33),
    "offTop": (160, 174, 198),
    "offBottom": (118, 134, 162),
    "offShine": (190, 201, 220),
    "onTop": (255, 224, 102),
    "onBottom": (242, 178, 26),
    "onShine": (255, 240, 170),
    "label": (22, 27, 38),
    "card": (238, 240, 244),
    "cardInk": (40, 46, 60),
    "cardMuted": (110, 121, 142),
}

# The seven buttons, in the order the editor adds them to its frame: tag,
# resource id, label, top-left corner on the panel, width, the parameter a
# click sets and the value it sends, as C++ (None: the button's own new
# value). The word-length buttons send their row's click value.
BUTTONS = [
    (2, 1007, "Normal", (205, 40), 43, "ParamMode", "0.0f"),
    (3, 1008, "Low", (205, 60), 43, "ParamMode", "1.0f"),
    (1, 1009, "NullGuard", (184, 92), 64, "ParamNullGuard", None),
    (4, 1003, "8", (95, 122), 33, "ParamQuant", "kWordLengths[0].clickValue"),
    (5, 1004, "16", (135, 122), 33, "ParamQuant", "kWordLengths[1].clickValue"),
    (6, 1005, "20", (175, 122), 33, "ParamQuant", "kWordLengths[2].clickValue"),
    (7, 1006, "24", (215, 122), 33, "ParamQuant", "kWordLengths[3].clickValue"),
]


def font(path, size):
    return ImageFont.truetype(str(path), size)


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def vertical_gradient(size, top, bottom):
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(size[1]):
        draw.line([(0, y), (size[0] - 1, y)], fill=blend(top, bottom, y / max(1, size[1] - 1)))
    return image


def rounded_mask(size, radius):
    """An anti-aliased mask of a rounded rectangle filling size."""
    big = Image.new("L", (size[0] * SUPERSAMPLE, size[1] * SUPERSAMPLE), 0)
    ImageDraw.Draw(big).rounded_rectangle(
        [0, 0, big.width - 1, big.height - 1], radius=radius * SUPERSAMPLE, fill=255)
    return big.resize(size, Image.Resampling.BOX)


def text_centred(draw, box, text, typeface, fill):
    """Writes text centred in box (left, top, right, bottom) on whole pixels.

    Vertically the capitals and digits are centred, so labels with and
    without low letters sit on the same baseline.
    """
    left, _, right, _ = typeface.getbbox(text)
    _, cap_top, _, cap_bottom = typeface.getbbox("H")
    x = box[0] + (box[2] - box[0] - (right - left)) // 2 - left
    y = box[1] + (box[3] - box[1] - (cap_bottom - cap_top) + 1) // 2 - cap_top
    draw.text((x, y), text, font=typeface, fill=fill)


def text_right_middle(draw, right_x, middle_y, text, typeface, fill):
    """Writes text ending at right_x with its capitals centred on middle_y."""
    left, _, right, _ = typeface.getbbox(text)
    _, cap_top, _, cap_bottom = typeface.getbbox("H")
    draw.text((right_x - right, middle_y - (cap_top + cap_bottom) // 2), text, font=typeface, fill=fill)


def text_centred_at(draw, centre_x, middle_y, text, typeface, fill):
    left, _, right, _ = typeface.getbbox(text)
    _, cap_top, _, cap_bottom = typeface.getbbox("H")
    draw.text((centre_x - (left + right) // 2, middle_y - (cap_top + cap_bottom) // 2), text,
              font=typeface, fill=fill)


def panel_background():
    """The panel under the buttons: slate with a faint stipple of dots, a header band."""
    image = Image.new("RGB", PANEL_SIZE, PALETTE["panel"])
    draw = ImageDraw.Draw(image)
    for y in range(32, 148, 4):
        for x in range(2 + (y // 4 % 2) * 2, PANEL_SIZE[0], 4):
            draw.point((x, y), fill=PALETTE["panelDots"])
    draw.rectangle([0, 0, PANEL_SIZE[0] - 1, 28], fill=PALETTE["header"])
    draw.line([(0, 29), (PANEL_SIZE[0] - 1, 29)], fill=PALETTE["accent"])
    draw.rectangle([0, 149, PANEL_SIZE[0] - 1, PANEL_SIZE[1] - 1], fill=PALETTE["header"])
    draw.line([(0, 148), (PANEL_SIZE[0] - 1, 148)], fill=PALETTE["frame"])
    draw.rectangle([0, 0, PANEL_SIZE[0] - 1, PANEL_SIZE[1] - 1], outline=PALETTE["faceBorder"])
    return image


def group_frame(image, box):
    """A thin rounded outline around a group of controls."""
    size = (box[2] - box[0], box[3] - box[1])
    hole = Image.new("L", size, 0)
    hole.paste(rounded_mask((size[0] - 2, size[1] - 2), 3), (1, 1))
    ring = ImageChops.subtract(rounded_mask(size, 4), hole)
    image.paste(Image.new("RGB", size, PALETTE["frame"]), box[:2], ring)


def dot_logo(image, centre, radius, rings, light, dark):
    """The logo: a hexagon of halftone dots, swelling towards its lit upper left."""
    scale = SUPERSAMPLE
    side = (2 * radius + 3) * scale
    shape = Image.new("L", (side, side), 0)
    draw = ImageDraw.Draw(shape)
    colour = Image.new("RGB", (side, side), blend(light, dark, 0.5))
    paint = ImageDraw.Draw(colour)
    step = radius / rings
    middle = side / 2
    for r in range(-rings, rings + 1):
        for q in range(-rings, rings + 1):
            if max(abs(q), abs(r), abs(q + r)) > rings:
                continue
            x, y = (q + r / 2) * step, r * step * 0.866
            hx, hy = x + radius * 0.4, y + radius * 0.4
            lit = max(0.0, 1.0 - (hx * hx + hy * hy) ** 0.5 / (1.6 * radius))
            dot = step * (0.14 + 0.38 * lit) * scale
            cx, cy = middle + x * scale, middle + y * scale
            draw.ellipse([cx - dot, cy - dot, cx + dot, cy + dot], fill=255)
            paint.ellipse([cx - dot, cy - dot, cx + dot, cy + dot],
                          fill=blend(blend(light, dark, 0.5), light, lit ** 0.5))
    mask = shape.resize((side // scale, side // scale), Image.Resampling.BOX)
    tint = colour.resize(mask.size, Image.Resampling.BOX)
    image.paste(tint, (centre[0] - mask.width // 2, centre[1] - mask.height // 2), mask)


def button_face(background, width, top, bottom, shine, label):
    """One look of a button, 16 rows high, drawn over the panel behind it."""
    size = (width, HALF_HEIGHT)
    face = background.copy()
    border = rounded_mask(size, 3)
    inner = rounded_mask((width - 2, HALF_HEIGHT - 2), 2)
    face.paste(Image.new("RGB", size, PALETTE["faceBorder"]), (0, 0), border)
    fill = vertical_gradient((width - 2, HALF_HEIGHT - 2), top, bottom)
    ImageDraw.Draw(fill).line([(2, 0), (width - 5, 0)], fill=shine)
    face.paste(fill, (1, 1), inner)
    text_centred(ImageDraw.Draw(face), (0, 0, width, HALF_HEIGHT), label,
                 font(CONDENSED_BOLD, 9), PALETTE["label"])
    return face


def button_bitmap(panel, label, position, width):
    """Both looks stacked: off (grey-blue) above, on (yellow) below."""
    behind = panel.crop((position[0], position[1], position[0] + width, position[1] + HALF_HEIGHT))
    image = Image.new("RGB", (width, 2 * HALF_HEIGHT))
    image.paste(button_face(behind, width, PALETTE["offTop"], PALETTE["offBottom"],
                            PALETTE["offShine"], label), (0, 0))
    image.paste(button_face(behind, width, PALETTE["onTop"], PALETTE["onBottom"],
                            PALETTE["onShine"], label), (0, HALF_HEIGHT))
    return image


def product_name(draw, colour):
    """The product name "Stipple" at the top left, wholly inside the about hot spot."""
    typeface = font(BOLD, 14)
    left, top, right, bottom = typeface.getbbox("Stipple")
    x, y = ABOUT_HOT_SPOT[0] + 2, ABOUT_HOT_SPOT[1] + 1
    assert x + right - left <= ABOUT_HOT_SPOT[2] and y + bottom - top <= ABOUT_HOT_SPOT[3], \
        "the name leaves the about hot spot"
    draw.text((x - left, y - top), "Stipple", font=typeface, fill=colour)


def draw_panel():
    """1001: the backdrop, and the panel behind the buttons they are cut from."""
    background = panel_background()
    group_frame(background, (12, 35, 140, 113))
    group_frame(background, (146, 35, 270, 113))
    group_frame(background, (12, 117, 270, 143))
    dot_logo(background, (76, 67), 26, 4, PALETTE["logoLight"], PALETTE["panel"])
    draw = ImageDraw.Draw(background)
    product_name(draw, PALETTE["name"])
    small = font(REGULAR, 9)
    text_right_middle(draw, 270, 15, "dither & word length", small, PALETTE["caption"])
    text_centred_at(draw, 76, 103, "stored-noise dither", small, PALETTE["caption"])
    text_right_middle(draw, 270, 155, "Varnholt", font(BOLD, 8), PALETTE["caption"])
    caption = font(BOLD, 9)
    text_right_middle(draw, 198, 58, "Dither", caption, PALETTE["caption"])
    text_right_middle(draw, 177, 100, "Gate", caption, PALETTE["caption"])
    text_right_middle(draw, 88, 130, "Bit Resolution", caption, PALETTE["caption"])

    buttons = {}
    panel = background.copy()
    for _, resource_id, label, position, width, _, _ in BUTTONS:
        bitmap = button_bitmap(background, label, position, width)
        buttons[resource_id] = bitmap
        panel.paste(bitmap.crop((0, 0, width, HALF_HEIGHT)), position)
    return panel, buttons


def draw_about():
    """1002: the about card with name, logo and credits, text boxes left free."""
    image = Image.new("RGB", PANEL_SIZE, PALETTE["card"])
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, PANEL_SIZE[0] - 1, 28], fill=PALETTE["header"])
    draw.line([(0, 29), (PANEL_SIZE[0] - 1, 29)], fill=PALETTE["accent"])
    product_name(draw, PALETTE["name"])
    text_right_middle(draw, 270, 15, "about", font(REGULAR, 9), PALETTE["caption"])
    dot_logo(image, (222, 76), 34, 5, PALETTE["accent"], PALETTE["cardInk"])
    # The credits sit between the free text boxes, on their left edge.
    credits = [
        ("Word-length reduction", BOLD, 88, PALETTE["cardInk"]),
        ("with stored dither noise", REGULAR, 101, PALETTE["cardMuted"]),
    ]
    for text, face, middle, colour in credits:
        typeface = font(face, 9)
        _, cap_top, _, cap_bottom = typeface.getbbox("H")
        draw.text((ABOUT_TEXT_BOXES[0][0] + 1, middle - (cap_top + cap_bottom) // 2), text, font=typeface,
                  fill=colour)
    draw.line([(21, 111), (150, 111)], fill=PALETTE["accent"])
    text_centred_at(draw, 222, 128, "Varnholt", font(BOLD, 9), PALETTE["cardInk"])
    for box in ABOUT_TEXT_BOXES:
        inside = image.crop((box[0], box[1], box[2], min(box[3], PANEL_SIZE[1] - 1)))
        assert inside.getcolors() == [(inside.width * inside.height, PALETTE["card"])], \
            f"the about image covers the text box {box}"
    draw.rectangle([0, 0, PANEL_SIZE[0] - 1, PANEL_SIZE[1] - 1], outline=PALETTE["faceBorder"])
    return image


def artwork():
    """Every bitmap as the bytes of its BMP file, by file name."""
    panel, buttons = draw_panel()
    images = {BACKDROP_ID: panel, ABOUT_ID: draw_about(), **buttons}
    files = {}
    for resource_id, image in sorted(images.items()):
        data = io.BytesIO()
        image.save(data, format="BMP")
        files[f"{resource_id}.bmp"] = data.getvalue()
    return files


LAYOUT_TEMPLATE = """\
// Made by resources/make_artwork.py from the table it draws the artwork
// from; change that table and run the script, not this file (the artwork
// test fails while the two differ).
//
// The editor's bitmaps, where its about hot spot, its three text lines and
// its seven buttons sit, and what a click on each button sends to the
// effect. The buttons are in the order they are added to the frame (also
// the painting order; the frame looks for the button under a click from
// the last to the first).
#pragma once

#include <cstdint>

#include "core/DitherParameters.h"
#include "dsp/WordLengths.h"
#include "gui/GuiRect.h"

// The bitmaps are resources editorBackdropId to editorBackdropId +
// editorBitmapCount - 1.
constexpr std::int32_t editorBackdropId = {backdrop_id};
constexpr std::int32_t editorAboutId = {about_id};
constexpr std::int32_t editorBitmapCount = {bitmap_count};

constexpr GuiRect editorAboutHotSpot{{{hot_spot}}};
constexpr GuiRect editorLineRects[] = {{{line_rects}}};

struct EditorButtonRow {{
    std::int32_t tag;
    std::int32_t bitmapId;
    std::int32_t x;
    std::int32_t y;
    std::int32_t parameter;
    bool sendsOwnValue; // the button's new value; otherwise clickValue
    float clickValue;
}};

constexpr EditorButtonRow editorButtons[] = {{
{rows}
}};
constexpr std::int32_t editorButtonCount = std::int32_t(sizeof editorButtons / sizeof editorButtons[0]);

// The row of the button with that tag; null for any other tag (0 is the
// about panel). The buttons' tags run from 1 to the number of buttons.
inline const EditorButtonRow* buttonRowForTag(std::int32_t tag)
{{
    for (const EditorButtonRow& row : editorButtons) {{
        if (row.tag == tag)
            return &row;
    }}
    return nullptr;
}}
"""


def layout_header():
    """The text of editor/DitherEditorLayout.h, formatted as clang-format leaves it."""
    def rect(box):
        return ", ".join(str(v) for v in box)
    rows = []
    for tag, resource_id, _, (x, y), _, parameter, click in BUTTONS:
        sends_own = "true" if click is None else "false"
        rows.append(f"    {{{tag}, {resource_id}, {x}, {y}, {parameter}, {sends_own}, {click or '0.0f'}}},")
    ids = [BACKDROP_ID, ABOUT_ID] + [button[1] for button in BUTTONS]
    assert sorted(ids) == list(range(BACKDROP_ID, BACKDROP_ID + len(ids))), "the bitmap ids run without a gap"
    return LAYOUT_TEMPLATE.format(backdrop_id=BACKDROP_ID, about_id=ABOUT_ID, bitmap_count=len(ids),
                                  hot_spot=rect(ABOUT_HOT_SPOT),
                                  line_rects=", ".join("{" + rect(box) + "}" for box in ABOUT_TEXT_BOXES),
                                  rows="\n".join(rows))


def main(arguments):
    if arguments[:1] == ["--check"] and len(arguments) == 2:
        folder = Path(arguments[1])
        stale = [folder / name for name, data in artwork().items()
                 if not (folder / name).is_file() or (folder / name).read_bytes() != data]
        if not LAYOUT_HEADER.is_file() or LAYOUT_HEADER.read_text() != layout_header():
            stale.append(LAYOUT_HEADER)
        for path in stale:
            print(f"{path} differs from what make_artwork.py makes", file=sys.stderr)
        return 1 if stale else 0
    if len(arguments) > 1:
        print(__doc__, file=sys.stderr)
        return 2
    folder = Path(arguments[0]) if arguments else Path(__file__).resolve().parent
    for name, data in artwork().items():
        (folder / name).write_bytes(data)
    LAYOUT_HEADER.write_text(layout_header())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
