/*
 * Checks an effect in two stages. First its texts are turned into a setting, which is compared
 * with what the engine is heard to play, and its program and bank chunks each go through export,
 * import and export. Then a fresh instance takes the saved program and must show, hold and play
 * the same, and finally takes the bank. A fault is a non-empty string, and the first one found
 * ends the check.
 */
#include "tools/validate/Consistency.h"

#include <cmath>
#include <cstring>

#include "dsp/WordLengths.h"
#include "tools/validate/EngineReading.h"

namespace {

// The setting a value text stands for: a switch's state, or a word length.
struct Shown {
    // The switches of parameters 0 and 1, compared later with the engine's gate and low level.
    bool on[2] = {false, false};
    std::int32_t bits = 0;
    std::string texts[kParameterCount];
    float values[kParameterCount] = {};
};

std::string readShown(const Instance& effect, Shown& shown)
{
    std::string fault;
    for (std::int32_t i = 0; i < kParameterCount; ++i) {
        const std::string text = effect.valueText(i, fault);
        if (!fault.empty())
            return fault;
        shown.texts[i] = text;
        shown.values[i] = effect.get(i);
        // Refused here so that the later comparison of values deals with finite numbers only.
        if (!std::isfinite(shown.values[i]))
            return "parameter " + std::to_string(i) + " reads back a value that is not finite";
        if (i < 2) {
            if (text != "on" && text != "off")
                return "parameter " + std::to_string(i) + " shows \"" + text + "\"";
            shown.on[i] = text == "on";
        } else {
            for (const WordLength& word : kWordLengths)
                if (text == word.valueText)
                    shown.bits = word.bits;
            // Only a text found in the table sets bits, so 0 means that none matched.
            if (shown.bits == 0)
                return "Quant shows \"" + text + "\"";
        }
    }
    return {};
}

std::string compareEngine(const Instance& effect, const Shown& shown, const char* which)
{
    const EngineReading engine = readEngine(effect);
    // An effect that wrote no output cannot be read, and that does not count as a fault.
    if (!engine.available)
        return {};
    if (engine.gate != shown.on[0] || engine.low != shown.on[1] || engine.bits != shown.bits)
        return std::string(which) + " plays gate " + (engine.gate ? "on" : "off") + ", " +
               (engine.low ? "low" : "normal") + " level, " + std::to_string(engine.bits) +
               " bits, but shows " + shown.texts[0] + ", " + shown.texts[1] + ", " + shown.texts[2];
    return {};
}

// Stricter than ==: 0 and -0 differ, and so do values that are one last place apart.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string roundTrip(const Instance& effect, bool program)
{
    const Bytes first = effect.exportChunk(program);
    // The length is checked first, so a chunk of the wrong size is never imported.
    if (first.size() != (program ? kProgramChunkBytes : kBankChunkBytes))
        return std::string(program ? "program" : "bank") + " chunk of " + std::to_string(first.size()) +
               " bytes";
    // This goes into the caller's own effect, which gets back the state it has just exported.
    effect.importChunk(first, program);
    if (effect.exportChunk(program) != first)
        return std::string(program ? "program" : "bank") + " chunk changed on export, import, export";
    return {};
}

} // namespace

std::string checkConsistency(TestHost& host, const Instance& effect, bool readTheEngine)
{
    Shown shown;
    std::string fault = readShown(effect, shown);
    if (fault.empty() && readTheEngine)
        fault = compareEngine(effect, shown, "the effect");
    for (bool program : {true, false})
        if (fault.empty())
            fault = roundTrip(effect, program);
    if (!fault.empty())
        return fault;

    // A fresh instance restored from the saved states shows, holds and plays the same.
    const Bytes program = effect.exportChunk(true);
    // Both chunks are taken after the round trips, so they hold the state the effect has now.
    const Bytes bank = effect.exportChunk(false);
    Instance fresh(host);
    if (!fresh.opened())
        return "a fresh instance could not be opened";
    fresh.importChunk(program, true);
    if (fresh.exportChunk(true) != program)
        return "a fresh instance exports the restored program differently";
    Shown restored;
    fault = readShown(fresh, restored);
    if (!fault.empty())
        return "restored: " + fault;
    // Text and value are both compared, since a value can shift slightly while its text stays the
    // same.
    for (std::int32_t i = 0; i < kParameterCount; ++i)
        if (restored.texts[i] != shown.texts[i] || !sameBits(restored.values[i], shown.values[i]))
            return "parameter " + std::to_string(i) + " restored as " + restored.texts[i] + " (" +
                   std::to_string(restored.values[i]) + "), saved as " + shown.texts[i] + " (" +
                   std::to_string(shown.values[i]) + ")";
    if (readTheEngine) {
        // The restored texts already equal the saved ones here, so a match ties the fresh engine
        // to the original's settings too.
        fault = compareEngine(fresh, restored, "the restored instance");
        if (!fault.empty())
            return fault;
    }
    // The bank goes in last; imported earlier, it could hide a setting that the program chunk
    // failed to restore.
    fresh.importChunk(bank, false);
    if (fresh.exportChunk(false) != bank)
        return "a fresh instance exports the restored bank differently";
    return {};
}
