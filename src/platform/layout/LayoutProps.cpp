/*
 * Reads typed values out of one JSON object and throws a LayoutError naming the place and property
 * when something does not fit. Get goes through Take, which records the key, then through a
 * Convert that reports trouble as text for Fail to throw. Finish compares the object's keys with
 * that record, so it must come after all reads. References are not resolved here: Defer only
 * queues a Link for the tree builder to bind later.
 */
#include "platform/layout/LayoutProps.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#include "platform/layout/Layout.h"

namespace lockstep {

using nlohmann::json;

// Apart from `where`, nothing is copied or owned: the JSON object, node, layout and links must
// outlive the reader.
LayoutProps::LayoutProps(const json& object, std::string where, Node* node, const Layout* layout,
                         std::vector<Link>* links)
    : _object(object), _where(std::move(where)), _node(node), _layout(layout), _links(links) {}

// A key written as null still counts as present: the result is a pointer to a JSON null, so Get
// refuses "rot": null instead of using the fallback.
const json* LayoutProps::Take(std::string_view key) {
    const auto it = _object.find(key);
    if (it == _object.end()) return nullptr;
    _read.emplace(key);
    return &*it;
}

std::string LayoutProps::Context(std::string_view key) const {
    return _where + "property \"" + std::string(key) + "\"";
}

void LayoutProps::Fail(std::string_view key, const std::string& problem) const {
    throw LayoutError(Context(key) + ": " + problem);
}

// Has does not mark a key as read, so a key that was only tested for is refused here.
void LayoutProps::Finish() const {
    for (const auto& [key, value] : _object.items())
        if (!_read.contains(key)) Fail(key, "unknown property");
}

namespace {

// One conversion per type; `fallback` only fills what the file may leave out (a Vec3's z).
template <class T>
T Convert(const json& v, const T& fallback, std::string& problem);

template <>
float Convert(const json& v, const float&, std::string& problem) {
    // `problem` arrives empty, so it tells whether the type matched. The value is fetched only
    // then, as nlohmann would otherwise throw its own exception; the 0 is dropped when Get fails.
    if (!v.is_number()) problem = "expected a number";
    return problem.empty() ? static_cast<float>(v.get<double>()) : 0;
}

template <>
int Convert(const json& v, const int&, std::string& problem) {
    // 3.0 is refused as well, since JSON written with a decimal point is held as a float.
    if (!v.is_number_integer()) {
        problem = "expected a whole number";
        return 0;
    }
    // Unsigned values are tested as such: 18446744073709551615 read as int64_t would become -1 and
    // pass the signed test.
    const bool fits = v.is_number_unsigned()
                          ? v.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                          : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                v.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) problem = "out of range";
    return fits ? static_cast<int>(v.get<int64_t>()) : 0;
}

template <>
bool Convert(const json& v, const bool&, std::string& problem) {
    if (!v.is_boolean()) problem = "expected true or false";
    return problem.empty() && v.get<bool>();
}

template <>
std::string Convert(const json& v, const std::string&, std::string& problem) {
    if (!v.is_string()) problem = "expected a string";
    return problem.empty() ? v.get<std::string>() : std::string();
}

// Numbers from an array of `min` to `max` of them; empty (with the problem set) otherwise.
std::vector<float> Numbers(const json& v, size_t min, size_t max, const char* shape,
                           std::string& problem) {
    std::vector<float> out;
    if (v.is_array() && v.size() >= min && v.size() <= max)
        for (const json& n : v) {
            if (!n.is_number()) break;
            out.push_back(static_cast<float>(n.get<double>()));
        }
    // Stopping at a non-number leaves fewer values than the array has: [1, "a"] yields one of two.
    // The test against `min` catches an empty array, where both sizes are 0.
    if (out.size() != v.size() || out.size() < min) {
        problem = std::string("expected ") + shape;
        // Padded to `max` zeros so that callers can index the result even after a failure.
        out.assign(max, 0);
    }
    return out;
}

template <>
Vec2 Convert(const json& v, const Vec2&, std::string& problem) {
    const auto n = Numbers(v, 2, 2, "[x, y]", problem);
    return {n[0], n[1]};
}

template <>
Vec3 Convert(const json& v, const Vec3& fallback, std::string& problem) {
    const auto n = Numbers(v, 2, 3, "[x, y] or [x, y, z]", problem);
    return {n[0], n[1], n.size() > 2 ? n[2] : fallback.z};
}

template <>
Color Convert(const json& v, const Color&, std::string& problem) {
    const auto n = Numbers(v, 4, 4, "[r, g, b, a]", problem);
    // Skipped when the shape was wrong, and stops at the first bad component: [1, 0, 2, 1] reports
    // "component 2 is 2, outside 0..1".
    for (size_t i = 0; i < n.size() && problem.empty(); ++i)
        if (n[i] < 0 || n[i] > 1)
            problem = "component " + std::to_string(i) + " is " + v[i].dump() + ", outside 0..1";
    return {n[0], n[1], n[2], n[3]};
}

}  // namespace

template <class T>
T LayoutProps::Get(std::string_view key, T fallback) {
    const json* v = Take(key);
    if (!v) return fallback;
    if constexpr (std::is_same_v<T, Color>)
        if (v->is_string() && _layout) return Named(key, v->get<std::string>());
    std::string problem;
    T value = Convert<T>(*v, fallback, problem);
    if (!problem.empty()) Fail(key, problem);
    return value;
}

// The body of Get is only visible in this source file, so a new type needs both a Convert above
// and a line here.
template float LayoutProps::Get(std::string_view, float);
template int LayoutProps::Get(std::string_view, int);
template bool LayoutProps::Get(std::string_view, bool);
template std::string LayoutProps::Get(std::string_view, std::string);
template Vec2 LayoutProps::Get(std::string_view, Vec2);
template Vec3 LayoutProps::Get(std::string_view, Vec3);
template Color LayoutProps::Get(std::string_view, Color);

Color LayoutProps::Named(std::string_view key, const std::string& name) const {
    const auto& palette = _layout->Palette();
    const auto it = palette.find(name);
    if (it == palette.end()) Fail(key, "unknown colour \"" + name + "\" (not in the palette)");
    return it->second;
}

size_t LayoutProps::ChoiceIndex(std::string_view key, const std::vector<std::string_view>& names) {
    // One past the last index, which Choose turns into its fallback.
    if (!Has(key)) return names.size();
    const std::string name = Require<std::string>(key);
    std::string choices;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return i;
        choices += (i ? ", " : "") + std::string(names[i]);
    }
    Fail(key, "unknown name \"" + name + "\" (one of " + choices + ")");
}

void LayoutProps::Reference(std::string_view key, Need need, std::function<void(Node&)> bind) {
    Defer(key, need, [bind = std::move(bind)](Node& node) {
        bind(node);
        return std::string();
    });
}

void LayoutProps::Defer(std::string_view key, Need need, std::function<std::string(Node&)> bind) {
    // An absent optional reference queues nothing, so its bind does not run. One that is present
    // must still be a non-empty string.
    if (need == Need::Optional && !Has(key)) return;
    const std::string target = Require<std::string>(key);
    if (target.empty()) Fail(key, "expected a node name");
    // The error prefix is built now because the reader is usually gone by the time the link is
    // bound.
    _links->push_back({Context(key), target, _node, std::move(bind)});
}

}  // namespace lockstep
