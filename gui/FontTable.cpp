#include "gui/FontTable.h"

const FontInfo fontTable[fontCount] = {
    {"Arial", 12},  // fontBold
    {"Arial", 18},  // fontHuge
    {"Arial", 14},  // fontLarge
    {"Arial", 12},  // fontPlain
    {"Arial", 11},  // fontMedium
    {"Arial", 10},  // fontSmall
    {"Arial", 9},   // fontTiny
    {"Symbol", 13}, // fontSymbol
};
