#include "platform/device/PrivateFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/base/ErrorLog.h"

namespace lockstep {

void KeepPrivate(const std::filesystem::path& file, ErrorLog& log) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || (status.st_mode & 077) == 0) return;
    if (::chmod(file.c_str(), PrivateMode) == 0)
        log.Report(file.filename().string() + " was open to other users; it is now private");
    else
        log.Report("cannot make " + file.string() +
                   " private: " + std::generic_category().message(errno));
}

}  // namespace lockstep
