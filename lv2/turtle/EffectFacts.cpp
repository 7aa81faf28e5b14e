#include "lv2/turtle/EffectFacts.h"

#include <cstdlib>

#include "driver/DriverError.h"
#include "lv2/ControlPorts.h"

namespace {

float stepValue(const ControlPort& port, int step)
{
    return static_cast<float>(step) / static_cast<float>(port.steps - 1);
}

void readValues(PluginHost& host, int (&values)[controlPortCount])
{
    for (std::uint32_t p = 0; p < controlPortCount; ++p)
        values[p] = portValueFor(controlPorts[p], host.parameter(controlPorts[p].parameter));
}

// A port whose scale points carry the effect's texts must agree with them:
// the text of step k begins with the port value of step k ("16 bit").
void checkTexts(const ControlPort& port, const std::vector<std::string>& texts)
{
    for (int k = 0; k < port.steps; ++k)
        if (std::atoi(texts[k].c_str()) != port.values[k])
            throw DriverError("the effect shows step " + std::to_string(k) + " of " + port.symbol + " as \"" +
                              texts[k] + "\", not as " + std::to_string(port.values[k]));
}

} // namespace

EffectFacts EffectFacts::ask(PluginHost& host)
{
    EffectFacts facts;
    facts.vendor = host.vendorString();
    facts.product = host.productString();
    readValues(host, facts.defaults);
    for (int k = 0; k < host.programCount(); ++k) {
        host.selectProgram(k);
        ProgramFacts program;
        program.name = host.programName();
        readValues(host, program.portValues);
        facts.programs.push_back(program);
    }
    // Last, since it changes the current program's values.
    for (std::uint32_t p = 0; p < controlPortCount; ++p) {
        const ControlPort& port = controlPorts[p];
        facts.parameterNames[p] = host.parameterName(port.parameter);
        for (int k = 0; k < port.steps; ++k) {
            host.setParameter(port.parameter, stepValue(port, k));
            facts.valueTexts[p].push_back(host.parameterText(port.parameter));
        }
        if (!port.labels && !port.toggle)
            checkTexts(port, facts.valueTexts[p]);
    }
    return facts;
}
