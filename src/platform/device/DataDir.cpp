#include "platform/device/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace lockstep {

namespace {
std::filesystem::path Resolve(const std::string& overrideDir,
                              const std::function<const char*(const char*)>& getenv) {
    if (!overrideDir.empty()) return overrideDir;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "lockstep";
    if (const char* home = getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "lockstep";
    throw std::runtime_error("no home folder for the game's data; give one with --data-dir");
}
}  // namespace

std::filesystem::path DataDir(const std::string& overrideDir,
                              const std::function<const char*(const char*)>& getenv) {
    const std::filesystem::path dir = Resolve(overrideDir, getenv);
    if (std::filesystem::is_directory(dir)) return dir;
    if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path());
    // Only the game's own folder is private; the parents are ordinary shared folders.
    if (::mkdir(dir.c_str(), 0700) != 0 && !(errno == EEXIST && std::filesystem::is_directory(dir)))
        throw std::filesystem::filesystem_error("cannot make the data folder", dir,
                                                std::error_code(errno, std::generic_category()));
    return dir;
}

}  // namespace lockstep
