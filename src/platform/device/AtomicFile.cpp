#include "platform/device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "platform/base/ErrorLog.h"

namespace lockstep {

namespace {
// Between the name of the file and the writer's pid and counter.
constexpr std::string_view TemporaryMark = ".tmp-";
// A write takes milliseconds; a temporary this old has no writer left.
constexpr std::time_t LeftoverSeconds = 10;

[[noreturn]] void Fail(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// Worded as RefusedFile is: "<file> <what is wrong>".
[[noreturn]] void CannotRead(int error, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), path.string() + " cannot be read");
}

// A file in the way of a read. A std::system_error like any other failure to read, so callers
// treat it as they treat an unreadable file, with a message that says what is wrong.
class RefusedFile : public std::system_error {
  public:
    RefusedFile(std::errc code, const std::filesystem::path& path, const std::string& why)
        : std::system_error(std::make_error_code(code)), _message(path.string() + " " + why) {}
    const char* what() const noexcept override { return _message.what(); }

  private:
    std::runtime_error _message;  // copies without throwing, as an exception must
};

std::string Bytes(size_t size) {
    constexpr size_t Mega = size_t{1} << 20;
    return size % Mega == 0 ? std::to_string(size / Mega) + " MB" : std::to_string(size) + " bytes";
}

[[noreturn]] void TooLarge(const std::filesystem::path& path, const ReadLimits& limits) {
    throw RefusedFile(std::errc::file_too_large, path, "is larger than " + Bytes(limits.MaxBytes));
}

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<one of names>.tmp-<pid>-<counter>", as CreateTemporary names them, and nothing else.
bool IsTemporaryOf(std::string_view file, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
        if (!file.starts_with(name) || !file.substr(name.size()).starts_with(TemporaryMark))
            return false;
        const std::string_view rest = file.substr(name.size() + TemporaryMark.size());
        const auto dash = rest.find('-');
        return dash != std::string_view::npos && IsNumber(rest.substr(0, dash)) &&
               IsNumber(rest.substr(dash + 1));
    });
}

// Unique within the process by the counter and between processes by the pid; O_EXCL refuses
// a leftover of a crashed run that had the same pid, and the loop then picks the next name.
int CreateTemporary(const std::filesystem::path& path, mode_t mode, std::filesystem::path& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path;
        temp += std::string(TemporaryMark) + std::to_string(::getpid()) + "-" +
                std::to_string(counter++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced costs only that.
void SyncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::optional<mode_t> mode) {
    std::filesystem::path temp;
    // Without a mode the umask applies, as it does to any new file.
    const int fd = CreateTemporary(path, mode.value_or(0666), temp);
    if (fd < 0) Fail(errno, "cannot create a temporary file for", path);
    // The umask may have narrowed the requested mode; set it exactly before any data is in.
    int error = 0;
    if (mode && ::fchmod(fd, *mode) != 0) error = errno;
    if (!error && !WriteAll(fd, contents)) error = errno;
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        Fail(error, "cannot write", path);
    }
    SyncFolder(path.parent_path());
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         const ReadLimits& limits) {
    // Without O_NONBLOCK a pipe in place of the file would wait for a writer, here, before the
    // check below could refuse it; for a regular file the flag changes nothing.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (limits.FollowLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0 && errno == ENOENT) return std::nullopt;
    if (fd < 0 && errno == ELOOP && !limits.FollowLinks)
        throw RefusedFile(std::errc::too_many_symbolic_link_levels, path,
                          "is a symbolic link, which is not followed for this file");
    if (fd < 0) CannotRead(errno, path);
    const Descriptor closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) CannotRead(errno, path);
    if (!S_ISREG(status.st_mode))
        throw RefusedFile(
            S_ISDIR(status.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument, path,
            "is not a regular file");
    if (static_cast<uintmax_t>(status.st_size) > limits.MaxBytes) TooLarge(path, limits);
    std::string contents;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) CannotRead(errno, path);
        if (n == 0) break;
        // Checked again as it comes: the file may grow while read, and some report no size.
        if (contents.size() + static_cast<size_t>(n) > limits.MaxBytes) TooLarge(path, limits);
        contents.append(buffer, static_cast<size_t>(n));
    }
    return contents;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& dir,
                               std::initializer_list<std::string_view> names, ErrorLog& log) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& file = it->path();
        if (!IsTemporaryOf(file.filename().native(), names)) continue;
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (std::time(nullptr) - status.st_mtime < LeftoverSeconds) continue;
        if (::unlink(file.c_str()) == 0 || errno == ENOENT) continue;
        const int why = errno;
        log.Report("cannot remove the leftover temporary file " + file.string() + ": " +
                   std::generic_category().message(why));
    }
}

}  // namespace lockstep
