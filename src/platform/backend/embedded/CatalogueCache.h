// The device's copy of the published levels in an SQLite store of its own in the data folder,
// apart from the embedded backend's.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/backend/CatalogueCopy.h"

namespace lockstep {

namespace sqlite {
class Database;
}

class CatalogueCache : public CatalogueCopy {
  public:
    static constexpr const char* FileName = "catalogue.sqlite";

    // Opens or makes the store; throws std::runtime_error when it cannot.
    explicit CatalogueCache(const std::filesystem::path& file);
    ~CatalogueCache() override;
    CatalogueCache(const CatalogueCache&) = delete;
    CatalogueCache& operator=(const CatalogueCache&) = delete;

    std::string LastSync() const override;
    std::vector<CachedLevel> Levels() const override;
    void Replace(const std::vector<CachedLevel>& levels, const std::string& lastSync) override;
    void Update(const std::vector<CachedLevel>& changed, const std::vector<std::string>& withdrawn,
                const std::string& lastSync) override;

  private:
    void Put(const std::vector<CachedLevel>& levels, const std::string& lastSync);
    std::unique_ptr<sqlite::Database> _db;
};

}  // namespace lockstep
