#include "platform/device/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/base/ErrorLog.h"

namespace lockstep {

void KeepPrivate(const std::filesystem::path& file, ErrorLog& log) {
    // The mode is changed on what was opened, never through a link: a link planted in the data
    // folder would otherwise hand its target's mode to whoever planted it. A link, a pipe or
    // anything else that is not a regular file is left to the file's reader to refuse.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ELOOP || errno == ENXIO)) return;
    int error = fd < 0 ? errno : 0;
    struct stat status {};
    if (!error && ::fstat(fd, &status) != 0) error = errno;
    const bool repair = !error && S_ISREG(status.st_mode) && (status.st_mode & 077) != 0;
    if (repair && ::fchmod(fd, PrivateMode) != 0) error = errno;
    if (fd >= 0) ::close(fd);
    if (error)
        log.Report("cannot make " + file.string() +
                   " private: " + std::generic_category().message(error));
    else if (repair)
        log.Report(file.filename().string() + " was open to other users; it is now private");
}

}  // namespace lockstep
