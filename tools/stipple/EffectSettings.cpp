/*
 * Turns the user's choices into effect parameters and reads the result back. apply() loads the
 * state chunk and the program, takes a snapshot, sets the single parameters and reads again;
 * comparing the two readings tells whether the program's name still describes the settings. All
 * access goes through the host, so the settings returned are what the effect holds.
 */
#include "tools/stipple/EffectSettings.h"

#include <cmath>
#include <strings.h>

#include "driver/PluginHost.h"
#include "core/DitherParameters.h"
#include "dsp/WordLengths.h"
#include "tools/stipple/PrintableText.h"
#include "tools/stipple/ToolError.h"

namespace {

// "Quant" runs over the word lengths; its normalised value k/3 selects the k-th.
constexpr int quantSteps = kWordLengthCount - 1;

float switchValue(bool on)
{
    return on ? 1.0f : 0.0f;
}

bool switchIsOn(float normalised)
{
    return normalised >= 0.5f;
}

// A name is read by selecting its program, so the search changes the current program as it goes. A
// match stays selected, the first one if names repeat, and case is ignored. Without a match the
// earlier program is selected again before the refusal.
void selectProgramNamed(PluginHost& host, const std::string& wanted)
{
    int before = host.currentProgram();
    std::string known;
    for (int index = 0; index < host.programCount(); ++index) {
        host.selectProgram(index);
        std::string name = host.programName();
        if (strcasecmp(name.c_str(), wanted.c_str()) == 0)
            return;
        known += (known.empty() ? "\"" : ", \"") + printable(name) + "\"";
    }
    host.selectProgram(before);
    throw ToolError("no program \"" + printable(wanted) + "\"; the programs are " + known);
}

} // namespace

bool isWordLength(int bits)
{
    return wordLengthIndex(bits) >= 0;
}

EffectSettings EffectSettings::apply(PluginHost& host, const EffectChoices& choices)
{
    if (choices.stateChunk)
        host.importChunk(*choices.stateChunk);
    if (choices.program)
        selectProgramNamed(host, *choices.program);
    // Taken after the chunk and program but before the single options. Asking for 16 bits when the
    // program already holds 16 therefore keeps its name, while 24 clears it.
    const EffectSettings stored = readFrom(host);
    if (choices.wordBits) {
        const std::int32_t k = wordLengthIndex(*choices.wordBits);
        if (k >= 0)
            host.setParameter(ParamQuant, kWordLengths[k].normalized);
    }
    if (choices.lowLevel)
        host.setParameter(ParamMode, switchValue(*choices.lowLevel));
    if (choices.nullGuard)
        host.setParameter(ParamNullGuard, switchValue(*choices.nullGuard));
    EffectSettings settings = readFrom(host);
    if (!settings.sameValues(stored))
        settings.programName.clear();
    return settings;
}

// Leaves the program name out, since apply() uses this to decide whether to keep that name.
bool EffectSettings::sameValues(const EffectSettings& other) const
{
    return wordBits == other.wordBits && lowLevel == other.lowLevel && nullGuard == other.nullGuard;
}

EffectSettings EffectSettings::readFrom(PluginHost& host)
{
    EffectSettings settings;
    // The same rounding by which the effect turns "Quant" into a word length.
    long k = std::lround(std::floor(host.parameter(ParamQuant) * quantSteps + 0.5f));
    // With steps of 3, a value of 0.4 gives floor(1.7) = 1 and 0.5 gives floor(2.0) = 2. An index
    // outside the table leaves wordBits at its default of 16.
    if (k >= 0 && k < kWordLengthCount)
        settings.wordBits = kWordLengths[k].bits;
    settings.lowLevel = switchIsOn(host.parameter(ParamMode));
    settings.nullGuard = switchIsOn(host.parameter(ParamNullGuard));
    settings.programName = host.programName();
    return settings;
}

std::string EffectSettings::text() const
{
    std::string text = std::to_string(wordBits) + " bit, " + (lowLevel ? "low" : "normal") +
                       " level, NullGuard " + (nullGuard ? "on" : "off");
    return programName.empty() ? text : text + " (program \"" + printable(programName) + "\")";
}

std::string EffectSettings::fileNamePart() const
{
    // The program name is left out, so two programs with equal values share a file name.
    return std::to_string(wordBits) + "bit-" + (lowLevel ? "low" : "normal") + "-nullguard-" +
           (nullGuard ? "on" : "off");
}
