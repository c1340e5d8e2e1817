/*
 * Turns a command line into a run of the generator or the report, and the outcome into an exit
 * status. RunLevelgen calls Run, which picks the command; for generate, ParseGenerate fills a
 * GenerateOptions through a table of setters before RunGenerate starts the search. The helpers
 * refuse bad input by throwing UsageError, and RunLevelgen turns exceptions into messages and
 * statuses. Levels and reports go to `out`, measures of generated levels and complaints to `err`.
 */
#include "levelgen/LevelgenCommands.h"

#include <charconv>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

#include "levelgen/CatalogueText.h"
#include "levelgen/Generate.h"
#include "levelgen/KindNames.h"
#include "levelgen/MeasuresText.h"
#include "levelgen/Report.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {

constexpr const char* Usage =
    R"(usage: lockstep-levelgen generate --size RxC --kinds KIND,... --par MIN-MAX --seed N
                                  --count K [--tries T] [--max-solutions S]
       lockstep-levelgen report FILE
       lockstep-levelgen --help | --version

generate  tries T random boards (2000 unless given) of RxC cells, road with the KINDs (wall, gap,
          left, right, up, down) painted on both boards, and prints the best K that meet the
          constraints as a catalogue file on standard output, each record's measures as one line
          on standard error. A level is kept when its par is MIN to MAX, no swipe from a
          reachable state depends on the order of two completions, it has at most S shortest
          solutions, every painted kind changes the par when made road, and no wall on a
          board's outer ring stands where no resting piece is ever beside it. The same options
          print the same levels.
report    one line a level of a catalogue file with its measures, par by position as a bar
          chart and the mean par of each chapter ("chapter" field) or block of 15 levels.

Exit status: 0 done, 1 a file refused or no level found, 2 bad usage.
)";

// A type of its own lets RunLevelgen tell a mistake in the command line, which gets the usage text
// and status 2, from a failure while running.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int64_t Number(std::string_view text, const std::string& option, int64_t least) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports empty text and values too large for int64_t through `error`, but stops
    // quietly at the first character it cannot use. Comparing `end` with the end of the text is
    // what refuses "12x". A minus sign is read, so "-5" is refused by `least`.
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        throw UsageError(option + " needs a whole number of at least " + std::to_string(least) +
                         ", not \"" + std::string(text) + "\"");
    return value;
}

// "AxB" or "A-B" as two numbers.
std::pair<int64_t, int64_t> Pair(const std::string& text, char between, const std::string& option,
                                 int64_t least) {
    const size_t at = text.find(between);
    if (at == std::string::npos)
        throw UsageError(option + " needs two numbers joined by '" + std::string(1, between) +
                         "', not \"" + text + "\"");
    // The split is at the first separator, and Number refuses whatever is left over: "5x5x5" gives
    // "5" and "5x5", and the second fails. "-3-9" splits before the 3, so its first half is empty
    // and fails too.
    return {Number(std::string_view(text).substr(0, at), option, least),
            Number(std::string_view(text).substr(at + 1), option, least)};
}

std::vector<BlockType> Kinds(const std::string& text) {
    std::vector<BlockType> kinds;
    size_t from = 0;
    // The test is <= so that an empty last name is still looked at. For "wall," the second round
    // starts at 5, the size of the text, reads an empty name and refuses it. For "wall" the next
    // start is 5, past the size of 4, and the loop ends.
    while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string name = text.substr(from, comma - from);
        const auto kind = KindNamed(name);
        if (!kind)
            throw UsageError("--kinds takes wall, gap, left, right, up, down, not \"" + name +
                             "\"");
        // Repeats are kept, and RandomBoards draws evenly from this list, so "wall,wall,gap"
        // paints walls about twice as often as gaps.
        kinds.push_back(*kind);
        from = comma + 1;
    }
    return kinds;
}

using Setter = std::function<void(GenerateOptions&, const std::string&)>;

// The map is built on the first call and shared by later ones. ParseGenerate relies on this when
// it compares an iterator from one call with end() from another.
const std::map<std::string, Setter>& GenerateSetters() {
    static const std::map<std::string, Setter> setters{
        {"--size",
         [](GenerateOptions& o, const std::string& v) {
             const auto [rows, cols] = Pair(v, 'x', "--size", 1);
             // One cell is too few because each board needs its Start and End on different cells;
             // RandomBoards::Fresh would otherwise take a remainder by zero. 1x2 is the smallest
             // size that passes.
             if (rows > MaxLevelSize || cols > MaxLevelSize || rows * cols < 2)
                 throw UsageError("--size must be 1 to " + std::to_string(MaxLevelSize) +
                                  " each way, with room for a Start and an End");
             o.Rows = static_cast<int32_t>(rows);
             o.Cols = static_cast<int32_t>(cols);
         }},
        {"--kinds", [](GenerateOptions& o, const std::string& v) { o.Kinds = Kinds(v); }},
        {"--par",
         [](GenerateOptions& o, const std::string& v) {
             const auto [least, most] = Pair(v, '-', "--par", 1);
             // MIN may equal MAX, as in 7-7 for one exact par.
             if (least > most || most > MaxLevelSize * MaxLevelSize * MaxLevelSize * MaxLevelSize)
                 throw UsageError("--par needs MIN no larger than MAX, not \"" + v + "\"");
             o.MinPar = static_cast<int32_t>(least);
             o.MaxPar = static_cast<int32_t>(most);
         }},
        {"--seed",
         [](GenerateOptions& o, const std::string& v) {
             // The number passes through int64_t, so the largest seed accepted is 2^63 - 1, not
             // the full range of the field.
             o.Seed = static_cast<uint64_t>(Number(v, "--seed", 0));
         }},
        {"--count",
         [](GenerateOptions& o, const std::string& v) {
             // A larger count is lowered to 1000 without a message, which also keeps the cast to
             // int32_t in range. --tries is capped in the same way.
             o.Count = static_cast<int32_t>(std::min<int64_t>(Number(v, "--count", 1), 1000));
         }},
        {"--tries",
         [](GenerateOptions& o, const std::string& v) {
             o.Tries = static_cast<int32_t>(std::min<int64_t>(Number(v, "--tries", 1), 1 << 30));
         }},
        {"--max-solutions",
         [](GenerateOptions& o, const std::string& v) {
             o.MaxSolutions = static_cast<uint64_t>(Number(v, "--max-solutions", 1));
         }},
    };
    return setters;
}

// --tries and --max-solutions are left out, so without them the defaults of GenerateOptions stand:
// 2000 tries and no practical limit on solutions.
constexpr const char* Required[] = {"--size", "--kinds", "--par", "--seed", "--count"};

GenerateOptions ParseGenerate(const std::vector<std::string>& args) {
    GenerateOptions options;
    std::map<std::string, bool> given;
    // Starts after the command's name and takes an option and its value at each step, so a value
    // is never looked up as an option, even when it begins with dashes.
    for (size_t i = 1; i < args.size(); i += 2) {
        const auto setter = GenerateSetters().find(args[i]);
        if (setter == GenerateSetters().end())
            throw UsageError("unknown option " + args[i] + " of generate");
        if (i + 1 == args.size()) throw UsageError(args[i] + " needs a value");
        // Looking up an option not seen before adds it as false, so the first use passes here and
        // a second one throws.
        if (given[args[i]]) throw UsageError(args[i] + " is given twice");
        given[args[i]] = true;
        setter->second(options, args[i + 1]);
    }
    for (const char* option : Required)
        if (!given[option]) throw UsageError("generate needs " + std::string(option));
    return options;
}

int RunGenerate(const GenerateOptions& options, std::ostream& out, std::ostream& err) {
    const std::vector<Candidate> found = Generate(options);
    // Nothing has been written to `out` yet, so a failed search leaves standard output empty.
    if (found.empty()) {
        err << "lockstep-levelgen: no level in " << options.Tries
            << " tries meets the constraints; try more tries or a wider par\n";
        return 1;
    }
    std::vector<LevelRef> levels;
    for (const Candidate& candidate : found) {
        levels.push_back(candidate.Level);
        err << candidate.Level->LevelName << ": " << MeasuresText(candidate.Measures) << '\n';
    }
    // Finding fewer levels than asked for is only noted: those found are still printed and the
    // status stays 0.
    if (found.size() < static_cast<size_t>(options.Count))
        err << "lockstep-levelgen: only " << found.size() << " of " << options.Count
            << " levels found\n";
    out << CatalogueText(levels);
    return 0;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) throw UsageError("no command");
    if (args[0] == "--help" || args[0] == "--version") {
        if (args.size() > 1) throw UsageError(args[0] + " takes nothing after it");
        out << (args[0] == "--help" ? Usage : "lockstep-levelgen " LOCKSTEP_VERSION "\n");
        return 0;
    }
    // The options are parsed in full before the search begins, so a usage error costs no tries.
    if (args[0] == "generate") return RunGenerate(ParseGenerate(args), out, err);
    if (args[0] == "report") {
        if (args.size() != 2) throw UsageError("report needs one catalogue file");
        WriteReport(args[1], out);
        return 0;
    }
    throw UsageError("unknown command " + args[0]);
}

}  // namespace

int RunLevelgen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return Run(args, out, err);
    } catch (const UsageError& e) {
        err << "lockstep-levelgen: " << e.what() << "\n\n" << Usage;
        return 2;
    } catch (const std::exception& e) {
        err << "lockstep-levelgen: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace lockstep
