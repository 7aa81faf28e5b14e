// The effect's programs, kept in exactly the byte form of the chunks that the
// host saves and restores, so that a chunk is handed out by pointing into it.
//
// One block holds, in this order: the program table (one pointer per
// program, to its record), the program records (per program a pointer to
// each parameter's slot and one to its name), and the program data, which
// is a bank chunk: per program the parameter slots (floats most significant
// byte first) and a 64-byte name field. With four programs of three
// parameters and 4-byte pointers the block is 384 bytes.
//
// Why the pointers: a parameter held as a data block has a slot of its own
// size, so a slot's place depends on the parameters before it. The records
// work those places out once, here, and every lookup after that follows
// them instead of adding sizes up again. Only the program data is ever
// handed to the host; the tables before it never leave the effect.
//
// Threads: user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/ChunkLayout.h"
#include "core/ParameterSet.h"

class ProgramStorage {
  public:
    static constexpr std::int32_t kNameSize = kProgramNameSize; // terminator included

    // Lays out the storage for the parameters of the set, which must outlive
    // it, and clears it.
    ProgramStorage(ParameterSet& parameters, std::int32_t programCount);

    std::int32_t programCount() const { return programs; }
    // Bytes of one program: the parameters' slots and the name field.
    std::int32_t programSize() const { return bytesPerProgram; }
    std::int32_t bankSize() const { return programs * bytesPerProgram; }
    // The whole block, tables included.
    std::size_t storageBytes() const { return blockBytes; }

    // Start of a program's bytes; null for an invalid program.
    std::uint8_t* programData(std::int32_t program) const;
    std::uint8_t* slot(std::int32_t program, std::int32_t parameter) const;
    char* name(std::int32_t program) const;

    // Live parameters into the program's slots, and back.
    void store(std::int32_t program);
    void load(std::int32_t program);

    // At most 63 characters and a terminator; the bytes after it stay. A
    // null text changes nothing.
    void rename(std::int32_t program, const char* text);
    // The name up to its terminator, or its first 63 bytes when the field
    // has none, always terminated. A null text receives nothing.
    void copyName(std::int32_t program, char* text) const;

    // Copies a chunk into the program's bytes (singleProgram) or into the
    // whole bank starting at program 0: at most what that holds, the rest of
    // a shorter chunk leaves the bytes as they were. A null pointer or a
    // negative size is refused: nothing is copied and the answer is false.
    bool copyIn(const void* data, std::int32_t size, std::int32_t program, bool singleProgram);
    // Brings the values of count programs from first on to what loading
    // them gives: each is snapped to its parameter's step, and one the set
    // refuses (NaN, too large) takes back the bytes previous holds for it
    // (the programs' bytes as they were, from first on). So whichever
    // program is current when a chunk is imported, its export is the same.
    void settle(std::int32_t first, std::int32_t count, const std::uint8_t* previous);

  private:
    void** record(std::int32_t program) const;

    ParameterSet& parameters;
    std::int32_t programs;
    std::int32_t slotCount;
    std::int32_t bytesPerProgram;
    std::size_t blockBytes;
    std::unique_ptr<void*[]> block;
};
