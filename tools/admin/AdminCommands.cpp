/*
 * Turns a command line into one operation on a store of levels, with the result on one stream,
 * notes and refusals on another, and an exit status. RunAdmin has Parse check the arguments before
 * any store is touched, then Run picks the store: a server reached with the master key, or the
 * embedded file. Apart from init, which works on the file alone, the commands go through the
 * OperatorStore interface, so the same code serves both stores. Refusals travel as exceptions up
 * to RunAdmin, and whatever was reported to the shared ErrorLog is printed ahead of them.
 */
#include "admin/AdminCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

#include "admin/ReviewReport.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/backend/embedded/StoreAdmin.h"
#include "platform/backend/remote/RemoteAdmin.h"
#include "platform/base/Clock.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Task.h"
#include "platform/base/Trace.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DataDir.h"
#include "puzzle/CatalogueFile.h"
#include "puzzle/LevelRecord.h"
#include "puzzle/ShareCode.h"

namespace lockstep {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Printed whole by --help, and after the message of every usage error. The columns, defaults and
// exit statuses it promises are produced by List, ImportCode and RunAdmin, so a change there has
// to be made here too.
constexpr const char* Usage = R"(usage: lockstep-admin [--data-dir DIR] COMMAND ...
       lockstep-admin --server URL --app-id ID COMMAND ...
       lockstep-admin --help | --version

The store is DIR/store.sqlite; without --data-dir, DIR is the game's own data folder. With
--server, the levels are those of the server whose API is at URL (https://, or http:// on this
machine), changed with the master key from the environment variable LOCKSTEP_MASTER_KEY; init is
for the embedded store only.

  catalogue                list the published levels, oldest first
  pending                  list the levels players sent for approval, oldest first
  approve ID... [--force]  publish pending levels; an unsolvable level or a copy of a published
                           one is refused unless --force
  reject ID... [--reason TEXT]
                           take levels out of the pending list or the catalogue; they are kept,
                           with the reason for their makers to read
  import FILE [--approve]  add the levels of a catalogue file, pending unless --approve; a level
                           published already (the same name and boards) is left out
  export FILE              write the published levels as a catalogue file
  import-code CODE [--name NAME]
                           add the level of a share code as pending, named NAME or "Shared level"
  export-code ID           print the share code of a published or pending level
  init [--empty]           make the store with the shipped levels, or one that never takes them

A listing has one level a line: objectId, name, rows x cols and creation time, tab-separated,
and a fifth field "damaged" for a record the game cannot read as a level (what is wrong with it
goes to standard error). A damaged record that cannot be read at all is in both listings. Export
leaves damaged records out and names them on standard error; approve refuses them.

In the pending listing, a level the game can build has an empty fifth field and three more: its
par (fewest swipes) or "unsolvable"; "won" or "not won", whether its maker won a test play; and
"-", or duplicates ID (HOW) for the published level ID it copies, HOW being same, mirror, turned
a quarter, turned half, turned three quarters, boards swapped, or several of them.
Exit status: 0 done, 1 refused (the store is unchanged), 2 bad usage.
)";

constexpr const char* MasterKeyVariable = "LOCKSTEP_MASTER_KEY";

// Thrown by Parse alone and caught around it, which is what separates status 2 from the status 1
// of a refused command.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An empty string means the option was not given. That is unambiguous because Parse refuses an
// empty value for each option that takes one.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::string dataDir;
    std::string server;
    std::string appId;
    std::string command;
    std::vector<std::string> operands;
    bool approve = false;  // import
    bool force = false;    // approve
    std::string reason;    // reject
    bool empty = false;    // init
    std::string name;      // import-code
};

// The bounds on the number of operands are inclusive, and SIZE_MAX stands for no upper limit.
struct Command {
    const char* name;
    size_t fewest;
    size_t most;
    const char* needs = nullptr;  // what a missing operand is called, if not a file or an id
};

// Parse accepts just these names. A command added here also needs its branch in RunOn, which does
// nothing for a name it does not know.
constexpr Command Commands[] = {
    {"catalogue", 0, 0},
    {"pending", 0, 0},
    {"approve", 1, SIZE_MAX},
    {"reject", 1, SIZE_MAX},
    {"import", 1, 1},
    {"export", 1, 1},
    {"init", 0, 0},
    {"import-code", 1, SIZE_MAX, "a code"},
    {"export-code", 1, 1, "an id"},
};

// Works in two passes: the general options up to the first argument without a dash, which is the
// command, and then the command's own options and operands. --help returns at once in either pass
// and --version in the first, leaving the rest unchecked, so "approve --help" is not refused for
// its missing id.
CommandLine Parse(const std::vector<std::string>& args) {
    CommandLine line;
    size_t i = 0;
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        if (args[i] == "--help") {
            line.help = true;
            return line;
        }
        if (args[i] == "--version") {
            line.version = true;
            return line;
        }
        // Each row points at the field of `line` that takes the value, so a new general option
        // that has a value needs only another row.
        const struct {
            const char* name;
            const char* what;
            std::string* value;
        } options[] = {{"--data-dir", "a folder", &line.dataDir},
                       {"--server", "an address", &line.server},
                       {"--app-id", "an id", &line.appId}};
        const auto option = std::find_if(std::begin(options), std::end(options),
                                         [&](const auto& each) { return args[i] == each.name; });
        if (option == std::end(options)) throw UsageError("unknown option " + args[i]);
        // Steps on to the value, which is taken as it stands even if it begins with a dash; the
        // loop's own step then passes it.
        if (++i == args.size() || args[i].empty())
            throw UsageError(std::string(option->name) + " needs " + option->what);
        *option->value = args[i];
    }
    // The two differ when just one of them is given, which is the case refused.
    if (line.server.empty() != line.appId.empty())
        throw UsageError("--server and --app-id go together");
    if (!line.server.empty() && !line.dataDir.empty())
        throw UsageError("--data-dir is for the embedded store, --server for the server");
    if (i == args.size()) throw UsageError("no command");
    // Leaves `i` at the first argument after the command, where the second loop starts.
    line.command = args[i++];
    const Command* command = nullptr;
    for (const auto& each : Commands)
        if (line.command == each.name) command = &each;
    if (!command) throw UsageError("unknown command " + line.command);
    if (line.command == "init" && !line.server.empty())
        throw UsageError("init makes an embedded store; the server sets up its own");
    // Options and operands may be mixed in any order, so "import --approve FILE" equals "import
    // FILE --approve". An option counts only with its own command: --force is unknown to import.
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            line.help = true;
            return line;
        }
        if (arg == "--approve" && line.command == "import")
            line.approve = true;
        else if (arg == "--empty" && line.command == "init")
            line.empty = true;
        else if (arg == "--force" && line.command == "approve")
            line.force = true;
        else if (arg == "--reason" && line.command == "reject") {
            if (++i == args.size() || args[i].empty()) throw UsageError("--reason needs a text");
            line.reason = args[i];
        } else if (arg == "--name" && line.command == "import-code") {
            if (++i == args.size() || args[i].empty()) throw UsageError("--name needs a name");
            line.name = args[i];
        } else if (arg.starts_with("-"))
            throw UsageError("unknown option " + arg + " of " + line.command);
        else
            line.operands.push_back(arg);
    }
    // Without a word of its own, a command limited to one operand is said to need a file and the
    // others an id: "export needs a file", "approve needs an id". export-code takes one operand
    // that is not a file, hence its entry in the table.
    if (line.operands.size() < command->fewest)
        throw UsageError(line.command + " needs " +
                         (command->needs       ? command->needs
                          : command->most == 1 ? "a file"
                                               : "an id"));
    if (line.operands.size() > command->most)
        throw UsageError("too many arguments for " + line.command);
    return line;
}

// Installed, the assets are in share/lockstep/assets beside bin/; else the source tree's.
fs::path AssetDir() {
    std::error_code error;
    // The overload with an error code does not throw, so a system where the link cannot be read
    // falls through to the source tree's assets.
    const auto exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // The first parent_path drops the program's name and the second its folder:
        // /usr/bin/lockstep-admin gives /usr/share/lockstep/assets. The catalogue must exist
        // there, so a program run from a build folder does not take this path by mistake.
        const auto installed = exe.parent_path().parent_path() / "share" / "lockstep" / "assets";
        if (fs::exists(installed / "levels" / "catalogue.json")) return installed;
    }
    return LOCKSTEP_ASSET_DIR;
}

// Only adds an "s", so `what` must be a phrase with a regular plural: "1 level", "0 levels".
std::string Counted(size_t count, const std::string& what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// An id typed twice is still one level, so "approve A A" reports one.
size_t Distinct(const std::vector<std::string>& ids) {
    return std::set<std::string>(ids.begin(), ids.end()).size();
}

// A player's level name may hold a tab or a line break, which would split its line.
std::string OneLine(std::string text) {
    // Without the cast, the bytes of a UTF-8 name from 0x80 up would be negative where char is
    // signed, fall below 0x20 and be blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

// Has to work on damaged records too, so a side that is missing or not an integer shows as "?", as
// in "?x7". The data must be a JSON object, as value() throws for other types.
std::string SizeOf(const json& data) {
    const auto number = [&](const char* key) {
        const json value = data.value(key, json());
        return value.is_number_integer() ? std::to_string(value.get<int64_t>()) : "?";
    };
    return number("row") + "x" + number("col");
}

// What keeps the game from building the level, or nothing: the game's own reader decides.
std::string DamageOf(const StoredLevel& level) {
    // An empty result means the level can be built, and callers rely on that before they read the
    // record again. Damage the store has already noted comes first, and the data is then not tried
    // at all.
    const std::string where = "level " + level.ObjectId;
    if (!level.Damage.empty()) return where + " is damaged (" + level.Damage + ")";
    try {
        ReadLevelRecord(level.Data, where);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A damaged level is listed, so the operator can find it, and explained in the log. With a
// report, each level the game can build is judged after an empty fifth field.
void List(const std::vector<StoredLevel>& levels, std::ostream& out, ErrorLog& log,
          const ReviewReport* report = nullptr) {
    for (const auto& level : levels) {
        // A damaged record may hold a number or nothing as its name; it is listed with an empty
        // field so that the later columns keep their places.
        const json name = level.Data.value("levelName", json());
        out << level.ObjectId << '\t' << OneLine(name.is_string() ? name.get<std::string>() : "")
            << '\t' << SizeOf(level.Data) << '\t' << level.CreatedAt;
        if (const std::string damage = DamageOf(level); !damage.empty()) {
            out << "\tdamaged";
            log.Report(damage);
        } else if (report) {
            // DamageOf has just read this same record without an exception, so the second reading
            // gives a level to judge.
            const auto built = ReadLevelRecord(level.Data, level.ObjectId);
            out << "\t\t" << ReviewReport::Columns(report->Judge(*built));
        }
        out << '\n';
    }
}

// Ends in one of three ways: an empty store, a refusal, or a store opened once by the game's
// backend, which adds the shipped levels. Each message starts with the store's path.
void Init(const fs::path& store, bool empty, std::ostream& out, ErrorLog& log) {
    const std::string where = store.string() + ": ";
    if (empty) {
        try {
            // Caught only to put the path in front; it goes on as the same type and ends in the
            // same status.
            StoreAdmin(store, log).InitEmpty();
        } catch (const StoreRefusal& e) {
            throw StoreRefusal(where + e.what());
        }
        out << where << "made empty; the shipped levels are never added\n";
        return;
    }
    // Asked before the backend opens the store, so one made with --empty is refused and not opened
    // for seeding.
    if (fs::exists(store) && StoreAdmin(store, log).TakesNoShippedLevels())
        throw StoreRefusal(where + "made with init --empty, it takes no shipped levels");
    {
        // Seeded by the game's own backend, so the store is exactly what a first start makes.
        // Its failures are in the log already; it never opens without saying why.
        TaskQueue tasks(log);
        // The inner scope closes the backend before StoreAdmin opens the same file below. The
        // queue is declared first and so outlives the backend that uses it.
        const EmbeddedBackend backend(store, tasks, AssetDir() / "levels" / "catalogue.json", log);
        if (!backend.Problems().empty())
            throw StoreRefusal(where + "the shipped levels were not added");
    }
    // Counts what the store holds now, not what this run added, so a repeated init reports the
    // whole catalogue.
    out << where << Counted(StoreAdmin(store, log).Catalogue().size(), "published level") << '\n';
}

// What tells one level of a catalogue file from another: its name, size and boards, alike
// however its record orders the cells.
std::string IdentityOf(const LevelData& level) {
    // The JSON text serves as a key because its quotes and commas keep the fields apart: name "A"
    // with 11 rows cannot be confused with name "A1" with 1 row, as plain joining would allow.
    return json::array({level.LevelName, level.Row, level.Col, EncodeGrid(level, MapType::Black),
                        EncodeGrid(level, MapType::White)})
        .dump();
}

// Damaged levels are passed over, as they cannot be built and so have no boards to compare.
std::set<std::string> PublishedIdentities(OperatorStore& store) {
    std::set<std::string> published;
    for (const auto& level : store.Catalogue())
        if (DamageOf(level).empty())
            published.insert(IdentityOf(*ReadLevelRecord(level.Data, level.ObjectId)));
    return published;
}

// Finishes a sentence whose beginning, the field or the option at fault, the caller supplies.
std::string NameRule() {
    return "must be at most " + std::to_string(MaxLevelNameLength) +
           " letters, digits, spaces, '-' or '_'";
}

void Import(OperatorStore& store, const fs::path& file, bool approve, std::ostream& out,
            ErrorLog& log) {
    // Checked whole before anything is written: a level the game cannot build stays out.
    const auto levels = ReadCatalogue(file);
    // The index in the message counts from 0, so "level 3" is the fourth record of the file.
    for (size_t i = 0; i < levels.size(); ++i)
        for (const auto& [key, name] : {std::pair{"levelName", &levels[i]->LevelName},
                                        std::pair{"levelNameZh", &levels[i]->LevelNameZh}})
            // A Chinese name is optional; a name given must follow the rule.
            if ((key == std::string("levelName") || !name->empty()) && !IsValidLevelName(*name))
                throw StoreRefusal(file.string() + ": level " + std::to_string(i) + ": \"" + key +
                                   "\" " + NameRule());
    // The file is read a second time as plain JSON so that the store receives the records as they
    // were written, not ones rebuilt from the parsed levels.
    const auto text = ReadWholeFile(file);
    if (!text) throw StoreRefusal(file.string() + ": cannot be opened");
    // A catalogue file carries no objectIds, so a level is known by its name and boards: a grown
    // catalogue imported again adds only its new levels, in the file's order.
    const json records = json::parse(*text);
    const std::set<std::string> published = PublishedIdentities(store);
    json fresh = json::array();
    // Both lists come from the same file, so index `i` means the same level in each. The
    // comparison is with published levels only: one that is merely pending, or repeated within the
    // file, is still added.
    for (size_t i = 0; i < levels.size(); ++i)
        if (!published.contains(IdentityOf(*levels[i]))) fresh.push_back(records[i]);
    // With 12 levels in the file and 10 of them published, `fresh` holds 2 and the note says 10
    // levels were left out.
    if (const size_t known = levels.size() - fresh.size(); known > 0)
        log.Report("left out " + Counted(known, "level") + " published already");
    // Lists what the store returns, so the operator sees the ids needed to approve or reject the
    // new levels.
    List(store.Import(fresh, approve), out, log);
}

// Only levels the game can build, so that import takes the file back.
void Export(OperatorStore& store, const fs::path& file, std::ostream& out, ErrorLog& log) {
    std::vector<StoredLevel> levels;
    size_t leftOut = 0;
    for (auto& level : store.Catalogue()) {
        if (const std::string damage = DamageOf(level); !damage.empty()) {
            log.Report("left out " + damage);
            ++leftOut;
            continue;
        }
        // Moved, not copied, so `level` must not be used after this line.
        levels.push_back(std::move(level));
    }
    // Written after the whole catalogue has been fetched and checked, so a failure while reading
    // the store leaves an existing file as it was.
    WriteFileAtomically(file, CatalogueFile(levels).dump(2) + "\n");
    out << "wrote " << Counted(levels.size(), "level") << " to " << file.string();
    if (leftOut > 0) out << "; left out " << Counted(leftOut, "damaged level");
    out << '\n';
}

// Goes through the same check as a name given by --name, so a new default must also satisfy
// IsValidLevelName.
constexpr const char* SharedLevelName = "Shared level";

void ImportCode(OperatorStore& store, const CommandLine& line, std::ostream& out, ErrorLog& log) {
    // A code pasted without quotes arrives in pieces; spaces inside a code mean nothing.
    std::string code;
    // "import-code AB CD" is decoded as "ABCD", which is why the command has no upper limit on
    // operands.
    for (const auto& piece : line.operands) code += piece;
    const ShareCodeResult read = DecodeShareCode(code);
    if (!read.Level)
        throw StoreRefusal("the code is " + std::string(DescribeShareCodeFault(read.Fault)));
    const std::string name = line.name.empty() ? SharedLevelName : line.name;
    if (!IsValidLevelName(name)) throw StoreRefusal("--name " + NameRule());
    const LevelData& level = *read.Level;
    // The name comes from --name or the default, whatever the decoded level carries, and both
    // boards are encoded afresh from that level.
    const json record = {{"levelName", name},
                         {"row", level.Row},
                         {"col", level.Col},
                         {"map1", EncodeGrid(level, MapType::Black)},
                         {"map2", EncodeGrid(level, MapType::White)},
                         {"runnable", false}};
    // The store takes a list of records, hence the array of one; `false` leaves the level pending.
    List(store.Import(json::array({record}), false), out, log);
}

// Published or pending: an operator shares a level before approving it too.
void ExportCode(OperatorStore& store, const std::string& id, std::ostream& out) {
    // Pointers to the two listing methods, so the pending list is fetched only when the id is not
    // in the catalogue.
    for (auto list : {&OperatorStore::Catalogue, &OperatorStore::Pending})
        for (const auto& level : (store.*list)()) {
            if (level.ObjectId != id) continue;
            // Checked before encoding, so a damaged level gives its reason and no code.
            if (const std::string damage = DamageOf(level); !damage.empty())
                throw StoreRefusal(damage);
            out << EncodeShareCode(*ReadLevelRecord(level.Data, "level " + id)) << '\n';
            return;
        }
    throw StoreRefusal("no published or pending level has the id " + id);
}

// Approving a level opens it to every player, who must be able to build it; unless forced, it
// must also be winnable and new to the catalogue.
void RefuseUnfit(OperatorStore& store, const std::vector<std::string>& ids, bool force) {
    // Two kinds of fault are gathered apart: damage, which --force does not override, and
    // objections, which it does. Each is collected over all the ids, so one run names every such
    // level.
    std::string refused;
    std::string objected;
    std::optional<ReviewReport> report;
    // Starts with all the ids asked for and loses each one found pending. For "approve A X", with
    // A unsolvable and X not pending, X remains, so the objection to A is held back and the
    // store's Approve deals with the ids.
    std::set<std::string> unseen(ids.begin(), ids.end());
    for (const auto& level : store.Pending()) {
        if (!unseen.erase(level.ObjectId)) continue;
        if (const std::string damage = DamageOf(level); !damage.empty()) {
            refused += (refused.empty() ? "" : "; ") + damage;
            continue;
        }
        // Comes after the damage check, so forcing skips the judgement but not the test that the
        // game can build the level.
        if (force) continue;
        // Made at the first level that needs judging, so a forced approval or one with no matching
        // level does not fetch the catalogue.
        if (!report) report.emplace(store.Catalogue());
        const auto built = ReadLevelRecord(level.Data, level.ObjectId);
        if (const auto objection = ReviewReport::Objection(level.ObjectId, report->Judge(*built));
            !objection.empty())
            objected += (objected.empty() ? "" : "; ") + objection;
    }
    // Damage is reported ahead of objections, since repeating the command with --force would not
    // help against it.
    if (!refused.empty()) throw StoreRefusal(refused + "; nothing was approved");
    // An id that is no pending level is the store's to refuse, and names the mistake first.
    if (!objected.empty() && unseen.empty())
        throw StoreRefusal(objected + "; nothing was approved (--force approves anyway)");
}

// The commands every store takes.
void RunOn(OperatorStore& store, const CommandLine& line, std::ostream& out, ErrorLog& log) {
    // Parse has already checked the name and the number of operands, so operands[0] exists
    // wherever it is used below.
    const std::string& command = line.command;
    if (command == "catalogue") return List(store.Catalogue(), out, log);
    if (command == "pending") {
        const ReviewReport report(store.Catalogue());
        return List(store.Pending(), out, log, &report);
    }
    if (command == "approve") {
        // Has to precede Approve: it throws before anything is changed, so one unfit level keeps
        // the whole list from being approved.
        RefuseUnfit(store, line.operands, line.force);
        store.Approve(line.operands);
        out << "approved " << Counted(Distinct(line.operands), "level") << '\n';
        return;
    }
    if (command == "reject") {
        // Without --reason the text passed on is empty.
        store.Reject(line.operands, line.reason);
        out << "rejected " << Counted(Distinct(line.operands), "level") << '\n';
        return;
    }
    if (command == "import") return Import(store, line.operands[0], line.approve, out, log);
    if (command == "export") return Export(store, line.operands[0], out, log);
    if (command == "import-code") return ImportCode(store, line, out, log);
    if (command == "export-code") return ExportCode(store, line.operands[0], out);
}

void Run(const CommandLine& line, std::ostream& out, ErrorLog& log) {
    if (!line.server.empty()) {
        // From the environment only: a command line is seen by every user of the machine.
        const char* key = std::getenv(MasterKeyVariable);
        // A variable that is set but empty is refused just like one that is missing, before any
        // request is made.
        if (!key || !*key)
            throw StoreRefusal(std::string("the server's commands need its master key in the "
                                           "environment variable ") +
                               MasterKeyVariable);
        RemoteAdmin server(line.server, line.appId, key);
        return RunOn(server, line, out, log);
    }
    const fs::path store = DataDir(line.dataDir, std::getenv) / EmbeddedBackend::FileName;
    // Taken before the check for an existing store, which would refuse the very case init is meant
    // for.
    if (line.command == "init") return Init(store, line.empty, out, log);
    // Only init makes a store: elsewhere a mistyped folder would leave a stray empty one.
    if (!fs::exists(store))
        throw StoreRefusal("no store at " + store.string() +
                           "; the game makes it at its first start, or lockstep-admin init");
    StoreAdmin embedded(store, log);
    RunOn(embedded, line, out, log);
}

}  // namespace

// Returns the exit status and lets no standard exception out of parsing or running a command. The
// streams are passed in, so a caller can capture both.
int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    try {
        line = Parse(args);
    } catch (const UsageError& e) {
        err << "lockstep-admin: " << e.what() << "\n\n" << Usage;
        return 2;
    }
    if (line.help) {
        out << Usage;
        return 0;
    }
    if (line.version) {
        // The pieces are joined by the compiler, so LOCKSTEP_VERSION has to be defined as a string
        // literal.
        out << "lockstep-admin " LOCKSTEP_VERSION "\n";
        return 0;
    }
    // What is reported without refusing the command (a repaired file mode, a damaged level)
    // goes to `err` before the outcome.
    Clock clock;
    Trace trace(clock);
    ErrorLog log(trace);
    log.Quiet = true;
    // Called once on either path, so reports made before a failure are shown as well.
    const auto notes = [&] {
        for (const auto& message : log.Messages()) err << "lockstep-admin: " << message << '\n';
    };
    try {
        Run(line, out, log);
        notes();
        return 0;
    } catch (const std::exception& e) {
        // Any standard exception ends here with status 1, not only a StoreRefusal: a file that
        // cannot be written or JSON that does not parse is reported the same way.
        notes();
        err << "lockstep-admin: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace lockstep
