// The player's settings and progress: integers, floats and strings by key, each read with a
// default. Every change is on disk at once, in preferences.json in the data folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace lockstep {

class ErrorLog;

class Preferences {
  public:
    static constexpr const char* FileName = "preferences.json";

    // A file open to other users is made private first; the file is written for the user alone.
    // A file that cannot be read or understood is reported, kept aside as preferences.json.bad,
    // and the store starts empty.
    Preferences(const std::filesystem::path& dataDir, ErrorLog& log);

    // A missing key, or one stored with another type, gives `def`.
    int GetInt(const std::string& key, int def) const;
    float GetFloat(const std::string& key, float def) const;
    std::string GetString(const std::string& key, const std::string& def) const;

    // A failed write is reported; the value stays set for this run. SetFloat throws
    // std::invalid_argument for a value that is not finite, which JSON cannot hold.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

  private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    T Get(const std::string& key, const T& def) const;
    void Set(const std::string& key, Value value);
    void Load();
    void Save();

    std::filesystem::path _path;
    ErrorLog& _log;
    std::map<std::string, Value> _values;
};

}  // namespace lockstep
