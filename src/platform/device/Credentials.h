// Named secrets (session tokens, passwords) in credentials.json in the data folder, readable by
// the user alone. No message this class writes holds a value.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace lockstep {

class ErrorLog;

class Credentials {
  public:
    static constexpr const char* FileName = "credentials.json";

    // A file open to other users is made private (mode 0600) first. A file that cannot be read or
    // understood (a symbolic link among them: a secret is not read through one) is reported, kept
    // aside as credentials.json.bad, and the store starts empty.
    Credentials(const std::filesystem::path& dataDir, ErrorLog& log);

    // "" for a name that was never set.
    std::string Get(const std::string& name) const;
    // A failed write is reported; the value stays set for this run.
    void Set(const std::string& name, const std::string& value);

  private:
    void Load();

    std::filesystem::path _path;
    ErrorLog& _log;
    std::map<std::string, std::string> _values;
};

}  // namespace lockstep
