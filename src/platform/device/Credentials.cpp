#include "platform/device/Credentials.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/ErrorLog.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/PrivateFile.h"

namespace lockstep {

Credentials::Credentials(const std::filesystem::path& dataDir, ErrorLog& log)
    : _path(dataDir / FileName), _log(log) {
    KeepPrivate(_path, _log);
    Load();
}

void Credentials::Load() {
    // Neither the parser's message nor the file's text is reported: both may quote a secret.
    std::string problem = _path.filename().string() + " is not an object of strings";
    try {
        const auto text = ReadWholeFile(_path, SecretLimits);
        if (!text) return;
        const auto root = nlohmann::json::parse(*text, nullptr, false);
        if (root.is_object() &&
            std::all_of(root.begin(), root.end(), [](const auto& v) { return v.is_string(); })) {
            _values = root.get<std::map<std::string, std::string>>();
            return;
        }
    } catch (const std::system_error& e) {
        // Names the file and what is wrong with it, never its contents.
        problem = e.what();
    }
    std::filesystem::path bad = _path;
    bad += ".bad";
    std::error_code error;
    std::filesystem::rename(_path, bad, error);
    _log.Report(
        problem + "; " +
        (error ? "it could not be kept aside" : "kept aside as " + bad.filename().string()) +
        " and starting empty");
}

std::string Credentials::Get(const std::string& name) const {
    const auto it = _values.find(name);
    return it == _values.end() ? std::string{} : it->second;
}

void Credentials::Set(const std::string& name, const std::string& value) {
    _values[name] = value;
    try {
        WriteFileAtomically(_path, nlohmann::json(_values).dump(2) + "\n", PrivateMode);
    } catch (const std::system_error& e) {
        // The error names the file and the reason only.
        _log.Report(e.what());
    } catch (const nlohmann::json::exception&) {
        _log.Report("cannot save " + _path.filename().string() + ": a value is not UTF-8 text");
    }
}

}  // namespace lockstep
