/*
 * Plays script lines as input to the engine and runs the game's frames itself, so time passes only
 * as commands ask for it. Run finds a line's entry in Commands, splits the rest into arguments and
 * calls the entry's method, which usually feeds Input or a widget and then runs frames. A false
 * from _runFrame travels back through the command to Run and ends the script early. A command that
 * cannot be carried out ends in Fail, which throws with the line number. Click and wheel commands
 * pass their node through PointerSpot before sending a pointer to it.
 */
#include "platform/script/ScriptDriver.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RecyclingList.h"
#include "platform/widgets/Slider.h"

namespace lockstep {

namespace {
constexpr float SwipeLength = 200;
constexpr int DragFrames = 6;

// Far beyond what any replay needs, and small enough that every value fits the type the game
// takes it in and a script always ends.
constexpr double LongestWait = 1e5;     // seconds of game time, more than a day
constexpr int MostFrames = 10'000'000;  // about two days at 60 frames a second
constexpr double FarthestPoint = 1e6;   // canvas units, far off the 750 x 1334 canvas
constexpr double LargestSlide = 1e6;    // the slider clamps; this only keeps the value a float
constexpr int MostRows = 10'000'000;
constexpr int MostNotches = 1000;  // a list far longer than any scrolls end to end

// Gives limits in messages without decimals: 1e5 reads as "100000". The cast drops any fraction,
// so it suits whole limits only.
std::string Whole(double value) {
    return std::to_string(static_cast<long long>(value));
}

// Dropping '\r' lets scripts with CRLF line ends work, since getline removes only the '\n'. Text
// of nothing but blanks becomes an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Up to `max` fields separated by blanks; the last takes the rest of the line.
std::vector<std::string> Split(std::string_view text, size_t max) {
    std::vector<std::string> fields;
    while (!text.empty() && fields.size() < max) {
        const auto start = text.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        // The last field keeps its inner blanks: with max 3, "List 3 Buy button" gives "List", "3"
        // and "Buy button". Only a command's last argument can therefore contain blanks.
        if (fields.size() + 1 == max) {
            fields.push_back(Trim(text));
            break;
        }
        const auto end = text.find_first_of(" \t");
        fields.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    }
    return fields;
}
}  // namespace

// Names are matched exactly, case included. maxArgs also tells Split where to stop splitting, so
// it decides which argument takes the rest of the line.
const std::vector<ScriptDriver::Command> ScriptDriver::Commands = {
    {"wait", "wait SECONDS", 1, 1, &ScriptDriver::Wait},
    {"frames", "frames COUNT", 1, 1, &ScriptDriver::FramesCommand},
    {"swipe", "swipe up|down|left|right", 1, 1, &ScriptDriver::Swipe},
    {"drag", "drag X1 Y1 X2 Y2", 4, 4, &ScriptDriver::DragCommand},
    {"click", "click PATH", 1, 1, &ScriptDriver::Click},
    {"click-row", "click-row LIST INDEX PATH", 3, 3, &ScriptDriver::ClickRow},
    {"slide", "slide PATH VALUE", 2, 2, &ScriptDriver::Slide},
    {"key", "key NAME", 1, 1, &ScriptDriver::Key},
    {"wheel", "wheel PATH NOTCHES", 2, 2, &ScriptDriver::Wheel},
    {"type", "type TEXT", 1, 1, &ScriptDriver::Type},
    {"clipboard", "clipboard TEXT", 1, 1, &ScriptDriver::ClipboardCommand},
    {"screenshot", "screenshot FILE", 1, 1, &ScriptDriver::ScreenshotCommand},
    {"quit", "quit", 0, 0, &ScriptDriver::Quit},
};

ScriptDriver::ScriptDriver(Engine& engine, std::istream& script, RunFrame runFrame)
    : _engine(engine), _script(script), _runFrame(std::move(runFrame)) {}

bool ScriptDriver::Run() {
    std::string line;
    while (!_quit && std::getline(_script, line)) {
        // Blank lines and remarks count too, so the number in a message matches the line in the
        // script.
        ++_line;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        const auto space = text.find_first_of(" \t");
        const std::string name = text.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : text.substr(space);
        const Command* command = nullptr;
        for (const auto& c : Commands)
            if (name == c.name) command = &c;
        if (!command) Fail("unknown command \"" + name + "\"");
        // At least one field is split off even for a command without arguments; otherwise "quit
        // now" would yield no fields and pass the count check below.
        const Args args = Split(rest, std::max<size_t>(command->maxArgs, 1));
        if (args.size() < command->minArgs || args.size() > command->maxArgs)
            Fail(std::string("usage: ") + command->usage);
        // False means the game stopped. Quit returns true and ends the loop through _quit, so a
        // script that quits counts as carried out.
        if (!(this->*command->run)(args)) return false;
    }
    return true;
}

void ScriptDriver::Fail(const std::string& message) const {
    throw ScriptError("script line " + std::to_string(_line) + ": " + message);
}

double ScriptDriver::Number(const std::string& text, const char* what, double min,
                            double max) const {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "1.5x" fails. from_chars also accepts "inf" and "nan";
    // they are refused here because a NaN would pass both range checks below.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        Fail(std::string(what) + " must be a number, not \"" + text + "\"");
    if (value < min)
        Fail(std::string(what) +
             (min == 0 ? " must not be negative" : " must be at least " + Whole(min)));
    if (value > max) Fail(std::string(what) + " must be at most " + Whole(max));
    return value;
}

// The value is judged, not the spelling: "3.0" and "1e3" are accepted, "2.5" is not. The cast fits
// because Number has already held the value between 0 and max, itself an int.
int ScriptDriver::WholeNumber(const std::string& text, const char* what, int max) const {
    const double value = Number(text, what, 0, max);
    if (value != std::floor(value)) Fail(std::string(what) + " must be a whole number");
    return static_cast<int>(value);
}

bool ScriptDriver::Frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!_runFrame()) return false;
    return true;
}

bool ScriptDriver::Wait(const Args& args) {
    const double seconds = Number(args[0], "the time", 0, LongestWait);
    const Clock& clock = _engine.GetClock();
    const double until = clock.Time() + seconds;
    // Counts game time rather than frames, so it relies on _runFrame advancing the clock. Epsilon
    // keeps a clock that is short of the target only by rounding from costing one more frame.
    while (clock.Time() + Clock::Epsilon < until)
        if (!_runFrame()) return false;
    return true;
}

bool ScriptDriver::FramesCommand(const Args& args) {
    return Frames(WholeNumber(args[0], "the frame count", MostFrames));
}

bool ScriptDriver::Swipe(const Args& args) {
    static const std::pair<const char*, Vec2> directions[] = {
        {"up", {0, SwipeLength}},
        {"down", {0, -SwipeLength}},
        {"left", {-SwipeLength, 0}},
        {"right", {SwipeLength, 0}},
    };
    // A swipe is a drag from the canvas point (0, 0); "up" raises y by SwipeLength.
    for (const auto& [name, offset] : directions)
        if (args[0] == name) return Drag({0, 0}, offset);
    Fail("swipe needs up, down, left or right, not \"" + args[0] + "\"");
}

bool ScriptDriver::DragCommand(const Args& args) {
    float v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = static_cast<float>(Number(args[i], "a coordinate", -FarthestPoint, FarthestPoint));
    return Drag({v[0], v[1]}, {v[2], v[3]});
}

// Press in the first frame, moves in the next ones, the last move and the release in the sixth.
bool ScriptDriver::Drag(Vec2 from, Vec2 to) {
    Input& input = _engine.GetInput();
    input.PointerDown(from);
    if (!_runFrame()) return false;
    for (int i = 1; i < DragFrames; ++i) {
        // The shares are 0.2, 0.4, 0.6, 0.8 and 1, so a swipe up moves through y = 40, 80, 120,
        // 160 and 200.
        const float share = static_cast<float>(i) / static_cast<float>(DragFrames - 1);
        input.PointerMove(from + (to - from) * share);
        // Released at `to` itself and before the frame runs, so the last move and the release are
        // seen together.
        if (i == DragFrames - 1) input.PointerUp(to);
        if (!_runFrame()) return false;
    }
    return true;
}

// Fail does not return, so callers get a node that exists and need no null check.
Node& ScriptDriver::Resolve(const std::string& path) const {
    Node* node = _engine.GetScene().Find(path);
    if (!node) Fail("no node at " + path);
    return *node;
}

bool ScriptDriver::Click(const Args& args) {
    return ClickNode(Resolve(args[0]), args[0]);
}

Vec2 ScriptDriver::PointerSpot(const Node& node, const std::string& path) const {
    Scene& scene = _engine.GetScene();
    // Opacity is tested apart because HitTest ignores it: a fully transparent group can still be
    // hit.
    if (!scene.ReachableByPointers(node) || scene.GroupAlpha(node) <= 0) Fail(path + " is hidden");
    const Vec2 center = node.WorldRect().center;
    const Node* hit = scene.HitTest(center);
    // A hit on a relative counts as well. A label inside a button is often not a target itself, so
    // the hit is the button above it; a node may equally be covered by its own child.
    const bool reaches =
        hit && (hit == &node || node.IsAncestorOf(*hit) || hit->IsAncestorOf(node));
    if (!reaches) Fail(path + " is covered by " + (hit ? hit->Path() : std::string("nothing")));
    return center;
}

bool ScriptDriver::ClickNode(Node& node, const std::string& path) {
    // The spot is taken once, so the release lands where the press did even if the node moves in
    // between. Press and release get a frame each. `path` serves only the messages.
    const Vec2 center = PointerSpot(node, path);
    Input& input = _engine.GetInput();
    input.PointerDown(center);
    if (!_runFrame()) return false;
    input.PointerUp(center);
    return _runFrame();
}

bool ScriptDriver::Wheel(const Args& args) {
    const Vec2 center = PointerSpot(Resolve(args[0]), args[0]);
    // WholeNumber starts at 0, and notches may be negative, so the whole-number check is made
    // here.
    const double notches = Number(args[1], "the notch count", -MostNotches, MostNotches);
    if (notches != std::floor(notches)) Fail("the notch count must be a whole number");
    _engine.GetInput().Wheel(center, static_cast<float>(notches));
    return _runFrame();
}

bool ScriptDriver::ClickRow(const Args& args) {
    Node& listNode = Resolve(args[0]);
    // The path may name the list's node or one inside it; the nearest list upwards is used.
    auto* list = listNode.GetInParents<RecyclingList>();
    if (!list) Fail(args[0] + " is not a list");
    const int row = WholeNumber(args[1], "the row index", MostRows);
    // Rows count from 0, so a list of 5 has rows 0 to 4.
    if (row >= list->Count()) Fail("the list at " + args[0] + " has no row " + args[1]);
    list->ScrollTo(row);
    // The frame lets the list act on the scroll before RowAt is asked for the row's node. The
    // target is looked up inside that node only afterwards, and ClickNode still checks that it can
    // be reached.
    if (!_runFrame()) return false;
    Node* rowNode = list->RowAt(row);
    if (!rowNode) Fail("row " + args[1] + " of " + args[0] + " could not be shown");
    Node* target = rowNode->Find(args[2]);
    if (!target) Fail("row " + args[1] + " of " + args[0] + " has no " + args[2]);
    return ClickNode(*target, args[0] + " row " + args[1] + " " + args[2]);
}

bool ScriptDriver::Slide(const Args& args) {
    Node& node = Resolve(args[0]);
    auto* slider = node.Get<Slider>();
    if (!slider) Fail(args[0] + " is not a slider");
    // The value is set directly, without a drag, so the conditions a pointer would meet are
    // checked by hand. Being covered by another node is not among them.
    if (!_engine.GetScene().ReachableByPointers(node) || !slider->Interactable)
        Fail(args[0] + " is hidden or not interactable");
    const double value = Number(args[1], "the value", -LargestSlide, LargestSlide);
    slider->SetValue(static_cast<float>(value));
    return _runFrame();
}

// The game hears a key by the name a real press gives, so a name SDL spells otherwise ("up",
// "r") is sent as that press would send it, and one no key has fails the line. Held modifiers
// come first, in one order whatever order the line gives them: "Shift+Ctrl+Z". Shift alone makes
// no chord, as in a window: "Shift+Up" is heard as "Up".
bool ScriptDriver::Key(const Args& args) {
    if (!PressedKeyName) Fail("this build does not know key names");
    static constexpr std::array<std::string_view, 3> Modifiers{"Shift", "Ctrl", "Alt"};
    std::array<bool, Modifiers.size()> held{};
    std::string_view rest = args[0];
    // Each pass strips the modifiers it meets in table order, and passes repeat until one finds
    // none. "Ctrl+Shift+Z" loses "Ctrl+" in the first pass and "Shift+" in the second, leaving
    // "Z".
    for (bool found = true; found;) {
        found = false;
        for (size_t m = 0; m < Modifiers.size(); ++m) {
            const std::string_view prefix = Modifiers[m];
            // "Ctrl++" holds Ctrl over the plus key: a modifier needs something after its '+'.
            if (rest.size() > prefix.size() + 1 && rest[prefix.size()] == '+' &&
                std::equal(prefix.begin(), prefix.end(), rest.begin(), [](char a, char b) {
                    // tolower is undefined for negative values other than EOF, which a plain char
                    // may hold, hence the casts.
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                })) {
                if (held[m]) Fail(std::string(prefix) + " is held twice in \"" + args[0] + "\"");
                held[m] = found = true;
                rest.remove_prefix(prefix.size() + 1);
            }
        }
    }
    const std::string key = PressedKeyName(std::string(rest));
    if (key.empty()) Fail("no key is called \"" + std::string(rest) + "\"");
    std::string name;
    // Indexes 1 and 2 are Ctrl and Alt, so the order of Modifiers matters both here and in the
    // name built below.
    const bool chord = held[1] || held[2];
    for (size_t m = 0; m < Modifiers.size() && chord; ++m)
        if (held[m]) name += std::string(Modifiers[m]) + "+";
    _engine.GetInput().Key(name + key);
    return _runFrame();
}

bool ScriptDriver::Type(const Args& args) {
    // Checked first, so that text meant for an input that never got the focus fails the line.
    if (!_engine.GetInput().Focused()) Fail("no text input has the focus");
    _engine.GetInput().Text(args.empty() ? std::string{} : args[0]);
    return _runFrame();
}

// As another program's copy would: the game sees it only when it reads the clipboard.
bool ScriptDriver::ClipboardCommand(const Args& args) {
    _engine.GetClipboard().SetText(args.empty() ? std::string{} : args[0]);
    return true;
}

bool ScriptDriver::ScreenshotCommand(const Args& args) {
    if (!TakeScreenshot) Fail("this build cannot draw screenshots");
    // A file that cannot be written is the machine's fault, not the script's.
    try {
        TakeScreenshot(args[0]);
    } catch (const std::exception& e) {
        // Not a ScriptError, but ScriptError derives from this type, so a caller telling them
        // apart must catch ScriptError first.
        throw std::runtime_error("script line " + std::to_string(_line) + ": " + e.what());
    }
    return true;
}

bool ScriptDriver::Quit(const Args&) {
    // Runs no frame; input is not given another frame to take effect.
    _quit = true;
    return true;
}

}  // namespace lockstep
