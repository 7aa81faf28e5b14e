// The factory bank: four programs as one bank chunk in hexadecimal text.
#pragma once

// 608 upper-case hexadecimal digits, two per byte, high digit first: the
// 304 bytes of "Default", "Low", "Normal Auto" and "Low Auto".
extern const char factoryBankText[];
