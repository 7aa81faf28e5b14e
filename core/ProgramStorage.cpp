/*
 * Lays out every program in one block and moves values between it and the live ParameterSet. The
 * constructor works out the slot addresses, and the lookups follow them, giving null for a bad
 * index, which the other methods use as their range check. store and load convert between live
 * values and chunk bytes. An import runs copyIn and then settle, which needs a copy of the old
 * bytes taken before copyIn overwrites them.
 */
#include "core/ProgramStorage.h"

#include <algorithm>
#include <cstring>

#include "core/ChunkBytes.h"

namespace {

// Characters before the first zero byte, looking at no more than limit.
std::size_t boundedLength(const char* text, std::size_t limit)
{
    return static_cast<std::size_t>(std::find(text, text + limit, '\0') - text);
}

} // namespace

ProgramStorage::ProgramStorage(ParameterSet& parameters, std::int32_t programCount)
    : parameters(parameters), programs(programCount > 0 ? programCount : 0), slotCount(parameters.count())
{
    std::int32_t slotBytes = 0;
    for (std::int32_t i = 0; i < slotCount; ++i) {
        slotBytes += parameters.hasData(i) ? parameters.dataSize(i) : 4;
    }
    // Three float slots and the name make 3 * 4 + 64 = 76 bytes, so four programs make a 304-byte
    // bank.
    bytesPerProgram = slotBytes + kNameSize;

    const std::size_t tableWords = static_cast<std::size_t>(programs);
    // The extra entry in each record is the pointer to the name.
    const std::size_t recordWords = static_cast<std::size_t>(programs) * (slotCount + 1);
    const std::size_t dataBytes = static_cast<std::size_t>(programs) * bytesPerProgram;
    // Rounded up to whole pointers: three 76-byte programs are 228 bytes and take 29 pointers of 8
    // bytes. blockBytes below counts the 228.
    const std::size_t dataWords = (dataBytes + sizeof(void*) - 1) / sizeof(void*);
    const std::size_t words = tableWords + recordWords + dataWords;
    // The trailing parentheses zero the block, so each name is empty and each slot reads as 0
    // until it is written.
    block.reset(new void*[words]());
    blockBytes = (tableWords + recordWords) * sizeof(void*) + dataBytes;

    void** table = block.get();
    void** records = table + tableWords;
    std::uint8_t* data = reinterpret_cast<std::uint8_t*>(records + recordWords);
    for (std::int32_t k = 0; k < programs; ++k) {
        void** entry = records + static_cast<std::size_t>(k) * (slotCount + 1);
        table[k] = entry;
        std::uint8_t* at = data + static_cast<std::size_t>(k) * bytesPerProgram;
        for (std::int32_t i = 0; i < slotCount; ++i) {
            entry[i] = at;
            at += parameters.hasData(i) ? parameters.dataSize(i) : 4;
        }
        // The slots have been stepped over by now, so this is where the name field begins.
        entry[slotCount] = at;
    }
}

void** ProgramStorage::record(std::int32_t program) const
{
    if (program < 0 || program >= programs) {
        return nullptr;
    }
    return static_cast<void**>(block[program]);
}

std::uint8_t* ProgramStorage::programData(std::int32_t program) const
{
    void** entry = record(program);
    // The first entry is also the program's first byte; with no parameters it is the name field,
    // which then opens the program.
    return entry != nullptr ? static_cast<std::uint8_t*>(entry[0]) : nullptr;
}

std::uint8_t* ProgramStorage::slot(std::int32_t program, std::int32_t parameter) const
{
    void** entry = record(program);
    if (entry == nullptr || parameter < 0 || parameter >= slotCount) {
        return nullptr;
    }
    return static_cast<std::uint8_t*>(entry[parameter]);
}

char* ProgramStorage::name(std::int32_t program) const
{
    void** entry = record(program);
    return entry != nullptr ? static_cast<char*>(entry[slotCount]) : nullptr;
}

void ProgramStorage::store(std::int32_t program)
{
    for (std::int32_t i = 0; i < slotCount; ++i) {
        std::uint8_t* bytes = slot(program, i);
        if (bytes == nullptr) {
            return;
        }
        if (parameters.hasData(i)) {
            const std::int32_t size = parameters.dataSize(i);
            parameters.getData(i, bytes, size, 0);
            wordsToMsbFirst(bytes, static_cast<std::size_t>(size));
        } else {
            // Normalised but not clamped, so an out-of-range live value is stored out of range.
            writeFloatMsbFirst(parameters.getNormalized(i), bytes);
        }
    }
}

void ProgramStorage::load(std::int32_t program)
{
    for (std::int32_t i = 0; i < slotCount; ++i) {
        std::uint8_t* bytes = slot(program, i);
        if (bytes == nullptr) {
            return;
        }
        if (parameters.hasData(i)) {
            // The slot is turned to machine order for the hand-over only, so
            // it holds chunk-form bytes again afterwards.
            const std::int32_t size = parameters.dataSize(i);
            wordsToMachineOrder(bytes, static_cast<std::size_t>(size));
            parameters.setData(i, bytes, size, 0);
            wordsToMsbFirst(bytes, static_cast<std::size_t>(size));
        } else {
            // A value the set refuses leaves the live parameter as it was, while the slot keeps
            // its bytes; settle brings the two into line.
            parameters.setNormalized(i, readFloatMsbFirst(bytes));
        }
    }
}

void ProgramStorage::rename(std::int32_t program, const char* text)
{
    char* field = name(program);
    if (field == nullptr || text == nullptr) {
        return;
    }
    // Looking at no more than 63 characters leaves room for the terminator in the 64-byte field.
    const std::size_t length = boundedLength(text, kNameSize - 1);
    std::memmove(field, text, length);
    field[length] = '\0';
}

void ProgramStorage::copyName(std::int32_t program, char* text) const
{
    const char* field = name(program);
    if (field == nullptr || text == nullptr) {
        return;
    }
    // The caller's text needs room for up to 64 bytes, terminator included.
    const std::size_t length = boundedLength(field, kNameSize - 1);
    std::memmove(text, field, length);
    text[length] = '\0';
}

bool ProgramStorage::copyIn(const void* data, std::int32_t size, std::int32_t program, bool singleProgram)
{
    // A bank always starts at program 0, whatever program says; with no programs the target is
    // null and the copy is refused.
    std::uint8_t* target = programData(singleProgram ? program : 0);
    if (data == nullptr || size < 0 || target == nullptr) {
        return false;
    }
    const std::int32_t capacity = singleProgram ? bytesPerProgram : bankSize();
    // memmove allows for data that points into this same block, as a chunk handed out earlier
    // does.
    std::memmove(target, data, static_cast<std::size_t>(std::min(size, capacity)));
    return true;
}

void ProgramStorage::settle(std::int32_t first, std::int32_t count, const std::uint8_t* previous)
{
    const std::uint8_t* start = programData(first);
    for (std::int32_t k = first; k < first + count && start != nullptr; ++k) {
        for (std::int32_t i = 0; i < slotCount; ++i) {
            std::uint8_t* bytes = slot(k, i);
            if (bytes == nullptr || parameters.hasData(i)) {
                continue;
            }
            // A "Quant" slot of 0.4 becomes 1.2 steps, snaps to 1 and is written back as about
            // 0.3333, the bytes store would write after a load.
            const float plain = parameters.normalizedToPlain(i, readFloatMsbFirst(bytes));
            if (ParameterSet::accepts(plain)) {
                writeFloatMsbFirst(parameters.plainToNormalized(i, plain), bytes);
            } else {
                // previous begins at program first, not at the bank's start, so the offset is
                // taken from start. It must cover all count programs.
                std::memcpy(bytes, previous + (bytes - start), 4);
            }
        }
    }
}
