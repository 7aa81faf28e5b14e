// stipple_lv2_turtle OUTDIR BINARY: opens the effect through its record and
// writes the bundle's Turtle files into OUTDIR from what it answers. BINARY
// is the file name of the plug-in module in the bundle.
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "lv2/turtle/TurtleWriter.h"

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file)
        throw std::runtime_error(path + ": cannot be written");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: stipple_lv2_turtle OUTDIR BINARY\n";
        return 2;
    }
    try {
        const std::string dir = argv[1];
        EffectFacts facts;
        {
            // The texts are the same whatever the channels; the stereo
            // instance answers for both plug-ins.
            PluginHost host(PluginHost::effectChannels, 44100.0f, 512);
            facts = EffectFacts::ask(host);
        }
        writeFile(dir + "/manifest.ttl", manifestTurtle(facts, argv[2]));
        writeFile(dir + "/" + pluginsFile, pluginsTurtle(facts));
        writeFile(dir + "/" + presetsFile, presetsTurtle(facts));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "stipple_lv2_turtle: " << error.what() << "\n";
        return 1;
    }
}
