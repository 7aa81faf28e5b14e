#include "tools/stipple/EffectSettings.h"

#include <cmath>
#include <iterator>
#include <strings.h>

#include "tools/stipple/PluginHost.h"
#include "tools/stipple/PrintableText.h"
#include "tools/stipple/ToolError.h"

namespace {

enum Parameter { NullGuard = 0, Mode = 1, Quant = 2 };

// "Quant" runs over four steps; its normalised value k/3 selects the k-th.
constexpr int wordLengths[] = {8, 16, 20, 24};
constexpr int quantSteps = 3;

float switchValue(bool on)
{
    return on ? 1.0f : 0.0f;
}

bool switchIsOn(float normalised)
{
    return normalised >= 0.5f;
}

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
    for (int known : wordLengths)
        if (known == bits)
            return true;
    return false;
}

EffectSettings EffectSettings::apply(PluginHost& host, const EffectChoices& choices)
{
    if (choices.stateChunk)
        host.importChunk(*choices.stateChunk);
    if (choices.program)
        selectProgramNamed(host, *choices.program);
    const EffectSettings stored = readFrom(host);
    if (choices.wordBits) {
        for (int k = 0; k < static_cast<int>(std::size(wordLengths)); ++k)
            if (wordLengths[k] == *choices.wordBits)
                host.setParameter(Quant, static_cast<float>(k) / quantSteps);
    }
    if (choices.lowLevel)
        host.setParameter(Mode, switchValue(*choices.lowLevel));
    if (choices.nullGuard)
        host.setParameter(NullGuard, switchValue(*choices.nullGuard));
    EffectSettings settings = readFrom(host);
    if (!settings.sameValues(stored))
        settings.programName.clear();
    return settings;
}

bool EffectSettings::sameValues(const EffectSettings& other) const
{
    return wordBits == other.wordBits && lowLevel == other.lowLevel && nullGuard == other.nullGuard;
}

EffectSettings EffectSettings::readFrom(PluginHost& host)
{
    EffectSettings settings;
    // The same rounding by which the effect turns "Quant" into a word length.
    long k = std::lround(std::floor(host.parameter(Quant) * quantSteps + 0.5f));
    if (k >= 0 && k < static_cast<long>(std::size(wordLengths)))
        settings.wordBits = wordLengths[k];
    settings.lowLevel = switchIsOn(host.parameter(Mode));
    settings.nullGuard = switchIsOn(host.parameter(NullGuard));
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
    return std::to_string(wordBits) + "bit-" + (lowLevel ? "low" : "normal") + "-nullguard-" +
           (nullGuard ? "on" : "off");
}
