// The published levels as the device last received them from a server, kept so a launch asks
// the server only for what changed since. Records keep their level keys as the server sent them;
// nothing here reads a level.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lockstep {

struct CachedLevel {
    std::string ObjectId;
    std::string CreatedAt;
    std::string UpdatedAt;
    nlohmann::json Keys;
};

class CatalogueCopy {
  public:
    virtual ~CatalogueCopy() = default;
    // The latest update time received so far; empty before the first complete download.
    virtual std::string LastSync() const = 0;
    // Oldest first by creation, as the server lists them.
    virtual std::vector<CachedLevel> Levels() const = 0;
    // Everything a complete download received, in place of what was kept.
    virtual void Replace(const std::vector<CachedLevel>& levels, const std::string& lastSync) = 0;
    // Records changed since the last sync, and the ids of those no longer published.
    virtual void Update(const std::vector<CachedLevel>& changed,
                        const std::vector<std::string>& withdrawn, const std::string& lastSync) = 0;
};

}  // namespace lockstep
