/*
 * Turns the effect's answers and the port and plug-in tables into Turtle text, returned as strings
 * for the caller to write out. The three public functions each begin with the same prefixes and
 * then loop over the plug-ins. Preset addresses and port symbols appear in more than one text and
 * must match there, so each is made in one way: addresses by presetUri(), symbols from the port
 * table. The helpers write fragments whose separators and closing brackets depend on their caller.
 */
#include "lv2/turtle/TurtleWriter.h"

#include <cstdio>
#include <sstream>

#include "lv2/ControlPorts.h"

namespace {

// The plug-in's name when the effect answers no product string.
constexpr char fallbackProduct[] = "Stipple";

// Each text is parsed on its own, so each needs the prefixes declared ahead of their first use.
constexpr char prefixes[] = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                            "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
                            "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                            "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                            "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                            "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                            "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                            "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                            "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                            "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                            "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A Turtle string literal: quotes, backslashes and control characters escaped.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters; they
    // pass through unchanged, which keeps UTF-8 text whole.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Numbers count from 0 as the effect's programs do: the first preset ends in #program-0. The
// manifest and the presets text both call this, so that a host can join the two descriptions.
std::string presetUri(const Lv2Plugin& plugin, std::size_t program)
{
    return std::string("<") + plugin.uri + "#program-" + std::to_string(program) + ">";
}

std::string pluginName(const EffectFacts& facts, const Lv2Plugin& plugin)
{
    return (facts.product.empty() ? std::string(fallbackProduct) : facts.product) + plugin.nameSuffix;
}

// Writes the inside of one port's brackets; writePlugin() adds the brackets and separators. The
// last property written has no semicolon after it. Minimum and maximum are the first and last step
// values, so the port's table must run from lowest to highest.
void writeControlPort(std::ostream& out, const EffectFacts& facts, std::uint32_t p)
{
    const ControlPort& port = controlPorts[p];
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << p << " ;\n"
        << "        lv2:symbol " << quoted(port.symbol) << " ;\n"
        << "        lv2:name " << quoted(facts.parameterNames[p]) << " ;\n"
        << "        rdfs:comment " << quoted(port.comment) << " ;\n"
        << "        lv2:default " << facts.defaults[p] << " ;\n"
        << "        lv2:minimum " << port.values[0] << " ;\n"
        << "        lv2:maximum " << port.values[port.steps - 1] << " ;\n";
    // A toggle has no use for scale points, so its description ends here.
    if (port.toggle) {
        out << "        lv2:portProperty lv2:toggled\n";
        return;
    }
    out << "        lv2:portProperty lv2:integer , lv2:enumeration ;\n";
    for (int k = 0; k < port.steps; ++k) {
        // The table's own labels win; otherwise the effect's text for the step serves.
        // EffectFacts::ask() collects one text per step, so k stays in range.
        const std::string label = port.labels ? port.labels[k] : facts.valueTexts[p][k];
        // One predicate takes the whole list: with three steps, step 0 writes lv2:scalePoint and
        // steps 1 and 2 each add a comma and another bracketed point.
        out << (k == 0 ? "        lv2:scalePoint " : " , ") << "[ rdfs:label " << quoted(label)
            << " ; rdf:value " << port.values[k] << " ]";
    }
    out << "\n";
}

// The direction is the LV2 class name without its prefix, InputPort or OutputPort.
void writeAudioPort(std::ostream& out, const char* direction, std::uint32_t index, const AudioPortName& name)
{
    out << "        a lv2:AudioPort , lv2:" << direction << " ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol " << quoted(name.symbol) << " ;\n"
        << "        lv2:name " << quoted(name.name) << "\n";
}

// Ports come as controls, inputs, then outputs, the same numbering by which
// StippleInstance::connect() sorts a port number into its arrays.
void writePlugin(std::ostream& out, const EffectFacts& facts, const Lv2Plugin& plugin)
{
    out << "<" << plugin.uri << ">\n"
        << "    a lv2:Plugin , lv2:UtilityPlugin ;\n"
        << "    doap:name " << quoted(pluginName(facts, plugin)) << " ;\n"
        << "    doap:maintainer [ foaf:name " << quoted(facts.vendor) << " ] ;\n"
        << "    rdfs:comment \"Word-length reduction to 8, 16, 20 or 24 bits with a stored high-frequency "
           "dither noise and a silence gate.\" ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n"
        << "    opts:supportedOption bufsz:maxBlockLength ;\n"
        << "    lv2:extensionData state:interface ;\n"
        << "    lv2:port [\n";
    // A separator can follow every control port and every input, since at least one output port
    // comes after them.
    for (std::uint32_t p = 0; p < controlPortCount; ++p) {
        writeControlPort(out, facts, p);
        out << "    ] , [\n";
    }
    for (std::uint32_t c = 0; c < plugin.channels; ++c) {
        writeAudioPort(out, "InputPort", inputPort(c), plugin.inputs[c]);
        out << "    ] , [\n";
    }
    for (std::uint32_t c = 0; c < plugin.channels; ++c) {
        writeAudioPort(out, "OutputPort", outputPort(plugin, c), plugin.outputs[c]);
        // Only the last output closes the list and the plug-in's statement: with two channels, c =
        // 0 writes a separator and c = 1 the end.
        out << (c + 1 < plugin.channels ? "    ] , [\n" : "    ] .\n\n");
    }
}

} // namespace

// The binary, plug-in and preset file names are relative addresses, resolved against the
// manifest's own place in the bundle.
std::string manifestTurtle(const EffectFacts& facts, const std::string& binary)
{
    std::ostringstream out;
    out << prefixes;
    for (const Lv2Plugin& plugin : lv2Plugins) {
        out << "<" << plugin.uri << ">\n"
            << "    a lv2:Plugin ;\n"
            << "    lv2:binary <" << binary << "> ;\n"
            << "    rdfs:seeAlso <" << pluginsFile << "> .\n\n";
        // Both plug-ins get their own preset for each program, as a preset's address is built from
        // its plug-in's.
        for (std::size_t k = 0; k < facts.programs.size(); ++k)
            out << presetUri(plugin, k) << "\n"
                << "    a pset:Preset ;\n"
                << "    lv2:appliesTo <" << plugin.uri << "> ;\n"
                << "    rdfs:seeAlso <" << presetsFile << "> .\n\n";
    }
    return out.str();
}

std::string pluginsTurtle(const EffectFacts& facts)
{
    std::ostringstream out;
    out << prefixes;
    for (const Lv2Plugin& plugin : lv2Plugins)
        writePlugin(out, facts, plugin);
    return out.str();
}

std::string presetsTurtle(const EffectFacts& facts)
{
    std::ostringstream out;
    out << prefixes;
    for (const Lv2Plugin& plugin : lv2Plugins)
        for (std::size_t k = 0; k < facts.programs.size(); ++k) {
            out << presetUri(plugin, k) << "\n"
                << "    a pset:Preset ;\n"
                << "    lv2:appliesTo <" << plugin.uri << "> ;\n"
                << "    rdfs:label " << quoted(facts.programs[k].name) << " ;\n"
                << "    lv2:port";
            // A preset names its ports by symbol, not by index, so the symbol must equal the one
            // writeControlPort() gives. The values are on the port's scale, not the effect's 0 to
            // 1.
            for (std::uint32_t p = 0; p < controlPortCount; ++p)
                out << (p == 0 ? " [\n" : " , [\n") << "        lv2:symbol " << quoted(controlPorts[p].symbol)
                    << " ;\n        pset:value " << facts.programs[k].portValues[p] << "\n    ]";
            out << " .\n\n";
        }
    return out.str();
}
