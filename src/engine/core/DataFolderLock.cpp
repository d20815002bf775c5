// The data-folder lock: flock on a file inside the folder, kept open until exit.
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// The process id the holder wrote into the lock file, or empty.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

bool DataFolderLock::Take(const std::string& folder, std::string* error) {
    const std::string path = folder + "/tarnwhistle.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (error) {
            if (why == EWOULDBLOCK)
                *error = "the data folder " + folder + " is in use by another game" +
                         (holder.empty() ? std::string() : " (process " + holder + ")");
            else
                *error = "cannot lock the data folder " + folder + ": " + std::strerror(why);
        }
        return false;
    }
    // The holder's id, for the message a second game prints; the lock itself is the flock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return true;  // fd stays open: closing it would let the lock go
}

}  // namespace eng
