/*
 * Turns the argument words into a CommandLine, or throws ToolError at the first one it cannot
 * accept. The parser looks each option up in one table, whose entries check the value and store
 * it; words that are not options collect as file names. Once all words are read, the file names
 * and the folder option together decide the form of the run. Options may therefore stand before,
 * between or after the files.
 */
#include "tools/stipple/CommandLine.h"

#include <charconv>

#include "tools/stipple/EffectSettings.h"
#include "tools/stipple/OutputFormat.h"
#include "tools/stipple/ToolError.h"

namespace {

// Call sizes a host might use; the upper bound keeps the buffers sane.
constexpr int largestBlock = 65536;
constexpr int mostJobs = 1024;

// Accepts the text only if from_chars consumes all of it: "24" gives 24, while "24x", "+24", " 24"
// and a number too large for int are refused. A minus sign passes, so callers check the range
// themselves.
int integerValue(const std::string& option, const std::string& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw ToolError(option + ": \"" + text + "\" is not a whole number");
    return value;
}

// The match is exact, case included. The word for false comes first: with "normal" and "low", the
// text "low" answers true.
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

// "64-256" splits at the first dash into 64 and 256; "512" has no dash and serves as both bounds.
// "-5" splits at position 0, and the empty text before the dash is refused as a number. The range
// check also guarantees what BlockPlan requires: both bounds at least 1 and in order.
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

// The lowest count is 1 because 0 in line.jobs means that no count was given and one thread per
// core is wanted.
void setJobs(CommandLine& line, const std::string& option, const std::string& text)
{
    int jobs = integerValue(option, text);
    if (jobs < 1 || jobs > mostJobs)
        throw ToolError(option + ": \"" + text + "\" is not a count from 1 to " + std::to_string(mostJobs));
    line.jobs = jobs;
}

void setType(CommandLine& line, const std::string& option, const std::string& text)
{
    if (!OutputFormat::knowsType(text))
        throw ToolError(option + ": \"" + text + "\" is not an output type; choose wav, aiff or flac");
    line.type = text;
}

// Where the folder came from decides what file names may go with it.
enum class FolderOption { None, OutDir, Batch };

// Carries what only the parser needs beside the result: folder alone cannot tell whether
// --out-dir, -o or the default set it.
struct Parsing {
    CommandLine line;
    FolderOption folderOption = FolderOption::None;
};

// Repeating the same option is allowed and the last value wins; mixing the two is refused in
// either order.
void setFolder(Parsing& parsing, FolderOption option, const std::string& value)
{
    if (parsing.folderOption != FolderOption::None && parsing.folderOption != option)
        throw ToolError("--out-dir and -o name the same folder; give one of them");
    parsing.folderOption = option;
    parsing.line.folder = value;
}

// One table row. apply is a plain function pointer, so its lambdas cannot capture; everything they
// need comes in as arguments. option is the spelling the user typed, "-b" or "--bits", for use in
// messages.
struct OptionRule {
    const char* longName;
    char shortName; // 0 when there is none
    bool takesValue;
    void (*apply)(Parsing& parsing, const std::string& option, const std::string& value);
};

// Makes one function per field, with the signature that apply needs; the option and value are
// ignored.
template <bool CommandLine::*field> void setFlag(Parsing& parsing, const std::string&, const std::string&)
{
    parsing.line.*field = true;
}

// Stores the value unchecked, so "--program=" leaves an empty string that still counts as given.
template <std::optional<std::string> CommandLine::*field>
void setText(Parsing& parsing, const std::string&, const std::string& value)
{
    parsing.line.*field = value;
}

// The single list of options the parser accepts. A new one needs a row here and its own text in
// usage(), which is not built from this table.
const OptionRule optionRules[] = {
    {"bits", 'b', true,
     [](Parsing& p, const std::string& o, const std::string& v) { setBits(p.line, o, v); }},
    {"level", 'l', true,
     [](Parsing& p, const std::string& o, const std::string& v) {
         p.line.lowLevel = choiceValue(o, v, "normal", "low");
     }},
    {"nullguard", 'n', true,
     [](Parsing& p, const std::string& o, const std::string& v) {
         p.line.nullGuard = choiceValue(o, v, "off", "on");
     }},
    {"program", 'p', true, setText<&CommandLine::program>},
    {"load-state", 0, true, setText<&CommandLine::stateFile>},
    {"save-program", 0, true, setText<&CommandLine::saveProgram>},
    {"save-bank", 0, true, setText<&CommandLine::saveBank>},
    {"block", 0, true,
     [](Parsing& p, const std::string& o, const std::string& v) { setBlock(p.line, o, v); }},
    {"accumulate", 0, false, setFlag<&CommandLine::accumulate>},
    {"float", 0, false, setFlag<&CommandLine::asFloat>},
    {"allow-nonfinite", 0, false, setFlag<&CommandLine::allowNonFinite>},
    {"allow-short", 0, false, setFlag<&CommandLine::allowShort>},
    {"type", 't', true,
     [](Parsing& p, const std::string& o, const std::string& v) { setType(p.line, o, v); }},
    {"report", 'r', false, setFlag<&CommandLine::report>},
    {"force", 'f', false, setFlag<&CommandLine::force>},
    {"quiet", 'q', false, setFlag<&CommandLine::quiet>},
    {"out-dir", 0, true,
     [](Parsing& p, const std::string&, const std::string& v) { setFolder(p, FolderOption::OutDir, v); }},
    {"output-folder", 'o', true,
     [](Parsing& p, const std::string&, const std::string& v) { setFolder(p, FolderOption::Batch, v); }},
    {"jobs", 'j', true,
     [](Parsing& p, const std::string& o, const std::string& v) { setJobs(p.line, o, v); }},
    {"help", 'h', false, setFlag<&CommandLine::help>},
    {"version", 0, false, setFlag<&CommandLine::version>},
};

// Only full names match; "--rep" does not find "report". The pointer leads into the static table
// and stays valid, and null means unknown.
const OptionRule* longRule(const std::string& name)
{
    for (const OptionRule& rule : optionRules)
        if (name == rule.longName)
            return &rule;
    return nullptr;
}

// Rows whose shortName is 0 have no short form and are passed over.
const OptionRule* shortRule(char name)
{
    for (const OptionRule& rule : optionRules)
        if (rule.shortName && rule.shortName == name)
            return &rule;
    return nullptr;
}

// Settles the form from the number of files and the folder option. Without files the form keeps
// its default, the test signal.
void chooseForm(Parsing& parsing, std::vector<std::string> files)
{
    CommandLine& line = parsing.line;
    // Help and version need no valid set of files. A bad option beside them has already thrown by
    // now.
    if (line.help || line.version)
        return;
    if (parsing.folderOption == FolderOption::OutDir && !files.empty())
        throw ToolError(
            "--out-dir is the test signal's folder; for files give INPUT OUTPUT, or IN... -o DIR");
    // With -o but no files this is passed over, and the folder already stored serves the test
    // signal.
    if (parsing.folderOption == FolderOption::Batch && !files.empty()) {
        for (const std::string& file : files)
            if (file == CommandLine::standardStream)
                throw ToolError(
                    "-o DIR takes files as inputs; standard input (-) needs the form INPUT OUTPUT");
        // Each names one file, which every input's run would share.
        if (line.saveProgram || line.saveBank)
            throw ToolError(
                "--save-program and --save-bank belong to one run of INPUT OUTPUT, not to -o DIR");
        line.form = CommandLine::Form::Batch;
        line.inputs = std::move(files);
        return;
    }
    if (files.empty())
        return;
    // Batches have returned above, so what remains must be exactly INPUT OUTPUT.
    if (files.size() != 2)
        throw ToolError("expected an input and an output file, several inputs with -o DIR, or none for the "
                        "built-in test signal (see --help)");
    line.form = CommandLine::Form::Single;
    line.inputs = {files[0]};
    line.output = files[1];
    if (line.output == CommandLine::standardStream && line.report)
        throw ToolError(
            "--report writes its files beside OUTPUT, and standard output (-) has no place beside it");
}

} // namespace

// Walks the words once. valueFor moves the index forward when an option takes the following word
// as its value, so the loop does not see that word again.
CommandLine CommandLine::parse(const std::vector<std::string>& args)
{
    Parsing parsing;
    std::vector<std::string> files;
    // The next word is taken whatever it looks like: "-p --force" makes "--force" the program's
    // name.
    auto valueFor = [&](std::size_t& i, const std::string& option) -> std::string {
        if (i + 1 == args.size())
            throw ToolError(option + " needs a value (see --help)");
        return args[++i];
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // The length test makes a lone "-" a file name, the standard stream, and keeps word[0]
        // from being read in an empty word. After "--" even "-q" is a file.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word[1] == '-') {
            // Splits at the first equals sign, so "--program=a=b" has the value "a=b". Without
            // one, substr up to npos takes the whole word.
            std::string::size_type equals = word.find('=');
            std::string option = word.substr(0, equals);
            const OptionRule* rule = longRule(option.substr(2));
            if (!rule)
                throw ToolError("unknown option " + option + " (see --help)");
            if (!rule->takesValue && equals != std::string::npos)
                throw ToolError(option + " takes no value");
            // An attached value may be empty: "--bits=" does not reach for the next word, and
            // integerValue then refuses the empty text.
            std::string value;
            if (rule->takesValue)
                value = equals != std::string::npos ? word.substr(equals + 1) : valueFor(i, option);
            rule->apply(parsing, option, value);
        } else {
            // -qf: flags one after the other; -b24: the rest is the value.
            for (std::size_t at = 1; at < word.size(); ++at) {
                // Rebuilt for each letter, so that a message about "-qx" names "-x" alone.
                std::string option = std::string("-") + word[at];
                const OptionRule* rule = shortRule(word[at]);
                if (!rule)
                    throw ToolError("unknown option " + option + " (see --help)");
                if (!rule->takesValue) {
                    rule->apply(parsing, option, "");
                    continue;
                }
                // In "-qb24" q is applied first; b then stands at 2 and takes "24" from position 3
                // on. In "-b 24" nothing follows the letter, so the next word is used.
                rule->apply(parsing, option,
                            at + 1 < word.size() ? word.substr(at + 1) : valueFor(i, option));
                // The rest of the word was the value and must not be read as more flags.
                break;
            }
        }
    }
    // Must wait for the last word, since -o, --report or --help may come after the files.
    chooseForm(parsing, std::move(files));
    return parsing.line;
}

// The defaults named in the text, such as 512 frames and the folder out, are written by hand; they
// have to change together with the initial values in CommandLine.
const char* CommandLine::usage()
{
    return R"(usage: stipple [options] INPUT OUTPUT
       stipple [options] INPUT... -o DIR
       stipple [options]

Runs the Stipple dither effect over audio files (WAV, AIFF or FLAC, mono or
stereo) and writes the results. OUTPUT's extension (.wav, .aif, .aiff,
.flac) or --type picks the container; samples are PCM at the word length
(8 bits as 8-bit, 16 as 16-bit, 20 and 24 as 24-bit PCM) unless --float is
given. "-" as INPUT reads standard input (WAV or AIFF through a pipe, any of
the three from a redirected file); as OUTPUT it writes standard output (FLAC
through a pipe, any of the three into a redirected file), named by --type.
With -o DIR every file named is an input, written into DIR under its own
name (with --type's extension if given), several at a time.
Without files it dithers its built-in test signal, a quiet sine fading out
into digital silence, into out/ with a report (NullGuard on unless chosen
otherwise), the files named after the settings.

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

Input
      --allow-short       accept an input whose data ends before its header says
                          (without it, that is an error)

Output
  -t, --type T            output container: wav, aiff or flac (needed for -)
      --float             write 32-bit float samples instead of PCM
      --allow-nonfinite   let --float write NaN and infinite samples as they are
                          (without it, they are an error; PCM writes them as 0)
  -r, --report            also write the statistics and a spectrum plot beside
                          OUTPUT: for mix.flac, mix-report.txt and mix-spectrum.png
  -f, --force             replace output files that exist (never an input)
  -q, --quiet             no progress bar and no summary
  -o, --output-folder DIR with files: the folder for their outputs; alone: for
                          the test signal's files
  -j, --jobs N            files processed at a time with -o (default: one per core)
      --out-dir DIR       folder for the test signal's files (default: out)
  -h, --help              show this text
      --version           show the version
)";
}
