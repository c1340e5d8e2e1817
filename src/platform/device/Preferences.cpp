/*
 * Holds typed values in a map and mirrors them to one JSON file. The constructor tightens the
 * file's mode and then loads it; from there the getters answer from the map alone, while a change
 * goes into the map first and then rewrites the whole file. Decode and Encode are each other's
 * inverse, so they must change together. Trouble in loading or saving ends in the error log, not
 * with the caller.
 */
#include "platform/device/Preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/base/ErrorLog.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/PrivateFile.h"

namespace lockstep {

namespace {
using nlohmann::json;
using Values = std::map<std::string, std::variant<int, float, std::string>>;

// Each value is an object naming its type, {"int": 3}, {"float": 0.5} or {"string": "x"}, so
// that 3 and 3.0 stay apart. Throws std::runtime_error for anything else.
Values Decode(const std::string& text) {
    const json root = json::parse(text);
    if (!root.is_object()) throw std::runtime_error("not a JSON object");
    Values values;
    for (const auto& [key, entry] : root.items()) {
        if (!entry.is_object() || entry.size() != 1)
            throw std::runtime_error("\"" + key + "\" is not a typed value");
        // The size check above makes begin() valid here and refuses an entry with a second member.
        const auto only = entry.begin();
        const std::string& type = only.key();
        const json& value = only.value();
        // A whole number passes as a float, so {"float": 2} loads, but {"int": 2.0} is refused.
        // The float bound is checked as a double, before narrowing: 1e39 is beyond float's range
        // of about 3.4e38 and ends in the throw.
        if (type == "int" && value.is_number_integer() &&
            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            values[key] = value.get<int>();
        else if (type == "float" && value.is_number() &&
                 std::abs(value.get<double>()) <= std::numeric_limits<float>::max())
            values[key] = value.get<float>();
        else if (type == "string" && value.is_string())
            values[key] = value.get<std::string>();
        else
            throw std::runtime_error("\"" + key + "\" has a bad " + type + " value");
    }
    return values;
}

json Encode(const Values& values) {
    // An explicit object, so that an empty map is written as {} and not as null, which Decode
    // would refuse.
    json root = json::object();
    // Not a structured binding: clang 14 cannot capture one in the lambda below.
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        const auto& value = entry.second;
        // Indexed by the variant's index(), so the names must stay in the order of its
        // alternatives.
        static constexpr const char* Types[] = {"int", "float", "string"};
        std::visit([&](const auto& v) { root[key] = {{Types[value.index()], v}}; }, value);
    }
    return root;
}
}  // namespace

Preferences::Preferences(const std::filesystem::path& dataDir, ErrorLog& log)
    : _path(dataDir / FileName), _log(log) {
    // Done before loading: a file that Load renames takes its repaired mode along.
    KeepPrivate(_path, _log);
    Load();
}

void Preferences::Load() {
    std::string problem;
    try {
        // Assigned only once the whole text has decoded, so one bad entry leaves the map empty,
        // not half filled.
        if (const auto text = ReadWholeFile(_path, SettingsLimits)) _values = Decode(*text);
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Kept, not overwritten by the next write, so that whatever was in it can be recovered.
    std::filesystem::path bad = _path;
    bad += ".bad";
    std::error_code error;
    std::filesystem::rename(_path, bad, error);
    _log.Report(
        _path.filename().string() + " is unusable (" + problem + "); " +
        (error ? "it could not be kept aside" : "kept aside as " + bad.filename().string()) +
        " and starting from defaults");
}

void Preferences::Save() {
    try {
        // The text is complete before the write begins, so a failure in dump leaves the file on
        // disk untouched.
        WriteFileAtomically(_path, Encode(_values).dump(2) + "\n", PrivateMode);
    } catch (const std::exception& e) {
        // A string that is not UTF-8 cannot go into JSON; it fails here like a full disk does.
        _log.Report("cannot save " + _path.filename().string() + ": " + e.what());
    }
}

template <typename T>
T Preferences::Get(const std::string& key, const T& def) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return def;
    // No conversion between types: a key stored as the int 3 gives GetFloat its default, not 3.0.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : def;
}

int Preferences::GetInt(const std::string& key, int def) const {
    return Get(key, def);
}

float Preferences::GetFloat(const std::string& key, float def) const {
    return Get(key, def);
}

std::string Preferences::GetString(const std::string& key, const std::string& def) const {
    return Get(key, def);
}

void Preferences::Set(const std::string& key, Value value) {
    _values[key] = std::move(value);
    Save();
}

void Preferences::SetInt(const std::string& key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(const std::string& key, float value) {
    // Checked before the map changes, so the old value survives. The JSON library would write NaN
    // as null, which Decode refuses, and the next start would lose all the other keys too.
    if (!std::isfinite(value)) throw std::invalid_argument("preference " + key + " is not finite");
    Set(key, value);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool Preferences::HasKey(const std::string& key) const {
    return _values.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    if (_values.erase(key)) Save();
}

}  // namespace lockstep
