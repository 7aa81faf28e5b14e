// Made by packing the four factory programs as bank-chunk bytes (values as
// most-significant-first floats, then the 64-byte name field) and printing
// each byte as two upper-case hexadecimal digits: per program one line of
// values, then its name field in two lines.
#include "core/FactoryBank.h"

#include "core/ChunkLayout.h"

// Program 1's name field holds "Low", its terminator and then the
// characters "al Auto": bytes carried along after the terminator.
const char factoryBankText[] =
    // "Default": gate off, normal level, 16 bits
    "00000000000000003EAAAAAB"
    "44656661756C7400000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    // "Low": gate off, low level, 16 bits
    "000000003F8000003EAAAAAB"
    "4C6F7700616C204175746F000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    // "Normal Auto": gate on, normal level, 16 bits
    "3F800000000000003EAAAAAB"
    "4E6F726D616C204175746F000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    // "Low Auto": gate on, low level, 16 bits
    "3F8000003F8000003EAAAAAB"
    "4C6F77204175746F000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000";

static_assert(sizeof factoryBankText == 2 * kBankChunkSize + 1, "two digits per byte of a bank chunk");
