#include "tools/stipple/CommandLine.h"

#include <charconv>

#include "tools/stipple/EffectSettings.h"
#include "tools/stipple/ToolError.h"

namespace {

// Call sizes a host might use; the upper bound keeps the buffers sane.
constexpr int largestBlock = 65536;

int integerValue(const std::string& option, const std::string& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw ToolError(option + ": \"" + text + "\" is not a whole number");
    return value;
}

bool choiceValue(const std::string& option, const std::string& text, const char* whenFalse,
                 const char* whenTrue)
{
    if (text == whenTrue)
        return true;
    if (text == whenFalse)
        return false;
    throw ToolError(option + ": \"" + text + "\" is neither " + whenFalse + " nor " + whenTrue);
}

void setBits(CommandLine& line, const std::string& option, const std::string& text)
{
    int bits = integerValue(option, text);
    if (!isWordLength(bits))
        throw ToolError(option + ": " + text + " bits is not offered; choose 8, 16, 20 or 24");
    line.wordBits = bits;
}

void setBlock(CommandLine& line, const std::string& option, const std::string& text)
{
    std::string::size_type dash = text.find('-');
    int smallest = integerValue(option, text.substr(0, dash));
    int largest = dash == std::string::npos ? smallest : integerValue(option, text.substr(dash + 1));
    if (smallest < 1 || largest < smallest || largest > largestBlock)
        throw ToolError(option + ": \"" + text +
                        "\" is not N or MIN-MAX with 1 <= MIN <= MAX <= " + std::to_string(largestBlock));
    line.blockMin = smallest;
    line.blockMax = largest;
}

struct OptionRule {
    const char* longName;
    char shortName; // 0 when there is none
    bool takesValue;
    void (*apply)(CommandLine& line, const std::string& option, const std::string& value);
};

const OptionRule optionRules[] = {
    {"bits", 'b', true, setBits},
    {"level", 'l', true,
     [](CommandLine& l, const std::string& o, const std::string& v) {
         l.lowLevel = choiceValue(o, v, "normal", "low");
     }},
    {"nullguard", 'n', true,
     [](CommandLine& l, const std::string& o, const std::string& v) {
         l.nullGuard = choiceValue(o, v, "off", "on");
     }},
    {"program", 'p', true, [](CommandLine& l, const std::string&, const std::string& v) { l.program = v; }},
    {"load-state", 0, true,
     [](CommandLine& l, const std::string&, const std::string& v) { l.stateFile = v; }},
    {"save-program", 0, true,
     [](CommandLine& l, const std::string&, const std::string& v) { l.saveProgram = v; }},
    {"save-bank", 0, true, [](CommandLine& l, const std::string&, const std::string& v) { l.saveBank = v; }},
    {"block", 0, true, setBlock},
    {"accumulate", 0, false,
     [](CommandLine& l, const std::string&, const std::string&) { l.accumulate = true; }},
    {"float", 0, false, [](CommandLine& l, const std::string&, const std::string&) { l.asFloat = true; }},
    {"report", 'r', false, [](CommandLine& l, const std::string&, const std::string&) { l.report = true; }},
    {"force", 'f', false, [](CommandLine& l, const std::string&, const std::string&) { l.force = true; }},
    {"quiet", 'q', false, [](CommandLine& l, const std::string&, const std::string&) { l.quiet = true; }},
    {"out-dir", 0, true, [](CommandLine& l, const std::string&, const std::string& v) { l.demoFolder = v; }},
    {"help", 'h', false, [](CommandLine& l, const std::string&, const std::string&) { l.help = true; }},
};

const OptionRule* findRule(const std::string& word)
{
    for (const OptionRule& rule : optionRules) {
        bool isLong = word.size() > 2 && word.compare(0, 2, "--") == 0 && word.substr(2) == rule.longName;
        bool isShort = rule.shortName && word.size() == 2 && word[0] == '-' && word[1] == rule.shortName;
        if (isLong || isShort)
            return &rule;
    }
    return nullptr;
}

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args)
{
    CommandLine line;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            files.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        std::string::size_type equals = word.find('=');
        if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = word.substr(equals + 1);
            word = word.substr(0, equals);
            inlineValue = true;
        }
        const OptionRule* rule = findRule(word);
        if (!rule)
            throw ToolError("unknown option " + word + " (see --help)");
        if (rule->takesValue && !inlineValue) {
            if (i + 1 == args.size())
                throw ToolError(word + " needs a value (see --help)");
            value = args[++i];
        } else if (!rule->takesValue && inlineValue) {
            throw ToolError(word + " takes no value");
        }
        rule->apply(line, word, value);
    }
    if (files.size() == 2) {
        line.input = files[0];
        line.output = files[1];
    } else if (!files.empty() && !line.help) {
        throw ToolError(
            "expected an input and an output file, or none for the built-in test signal (see --help)");
    }
    return line;
}

const char* CommandLine::usage()
{
    return R"(usage: stipple [options] INPUT OUTPUT
       stipple [options]

Runs the Stipple dither effect over an audio file (WAV, AIFF or FLAC, mono or
stereo) and writes the result. The output format follows OUTPUT's extension
(.wav, .aif, .aiff, .flac); samples are PCM at the word length (8 bits as
8-bit, 16 as 16-bit, 20 and 24 as 24-bit PCM) unless --float is given.
Without INPUT and OUTPUT it dithers its built-in test signal, a quiet sine
fading out into digital silence, into out/ with a report (NullGuard on
unless chosen otherwise).

Effect settings (default: the effect's own: 16 bits, normal level, NullGuard off)
  -b, --bits N            word length: 8, 16, 20 or 24
  -l, --level L           dither level: normal or low
  -n, --nullguard S       silence gate: on or off
  -p, --program NAME      a program of the effect: Default, Low, "Normal Auto", "Low Auto"
      --load-state FILE   load a state chunk (76-byte program or 304-byte bank) first
      --save-program FILE save the settings as a 76-byte program chunk
      --save-bank FILE    save all four programs as a 304-byte bank chunk

How the tool plays host
      --block N|MIN-MAX   frames per audio call: fixed (default 512) or varying
      --accumulate        use the accumulating audio call instead of overwriting

Output
      --float             write 32-bit float samples instead of PCM
  -r, --report            also write the statistics and a spectrum plot beside
                          OUTPUT: for mix.flac, mix-report.txt and mix-spectrum.png
  -f, --force             replace output files that exist
  -q, --quiet             no progress bar and no summary
      --out-dir DIR       folder for the test signal's files (default: out)
  -h, --help              show this text
)";
}
