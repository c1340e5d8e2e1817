// The device's offline copy in tables of its own beside the catalogue copy, in the same file.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/backend/OfflineCopy.h"

namespace lockstep {

namespace sqlite {
class Database;
}

class OfflineCache : public OfflineCopy {
  public:
    // Opens or makes the tables in `file` (the catalogue copy's); throws std::runtime_error when
    // it cannot.
    explicit OfflineCache(const std::filesystem::path& file);
    ~OfflineCache() override;
    OfflineCache(const OfflineCache&) = delete;
    OfflineCache& operator=(const OfflineCache&) = delete;

    nlohmann::json Player() const override;
    void KeepPlayer(const nlohmann::json& player) override;
    QueuedWrite Push(QueuedWrite write) override;
    std::vector<QueuedWrite> Waiting() const override;
    void Replace(int64_t seq, const nlohmann::json& keys, const std::string& requestId) override;
    bool Done(const QueuedWrite& sent) override;

  private:
    std::unique_ptr<sqlite::Database> _db;
};

}  // namespace lockstep
