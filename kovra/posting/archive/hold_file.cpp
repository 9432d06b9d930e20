#include "kovra/posting/archive/hold_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kovra {
namespace {

[[noreturn]] void Fail(int error = errno) {
    throw std::system_error(error, std::generic_category());
}

// A plain file with no other name: what a hold file that this program made always is. An open one may have no name
// left, when the run that held it let it go.
bool IsPlainFile(const struct stat& status, bool opened = false) {
    return S_ISREG(status.st_mode) && (status.st_nlink == 1 || (opened && status.st_nlink == 0));
}

}  // namespace

HoldFile::HoldFile(const std::string& path) : path_(path) {
    // O_NOFOLLOW refuses a link, also one that leads nowhere, which O_CREAT would make its target. A device or a pipe
    // is opened without waiting and closed again unused.
    descriptor_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (descriptor_ < 0) {
        const int error = errno;
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0 && !IsPlainFile(status))
            throw NotPlainFile(path);
        Fail(error);
    }
    struct stat status {};
    if (fstat(descriptor_, &status) != 0 || !IsPlainFile(status, true)) {
        close(descriptor_);
        throw NotPlainFile(path);
    }
}

HoldFile::~HoldFile() {
    close(descriptor_);
}

bool HoldFile::Take() {
    struct flock whole = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = 0, .l_len = 0};
    while (fcntl(descriptor_, F_OFD_SETLK, &whole) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            return false;
        if (errno != EINTR)
            Fail();
    }
    return IsUnderItsName();
}

void HoldFile::Write(std::string_view text) {
    if (ftruncate(descriptor_, 0) != 0)
        Fail();
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t count = pwrite(descriptor_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno != EINTR)
            Fail();
        if (count == 0)
            Fail(ENOSPC);
        if (count > 0)
            done += static_cast<std::size_t>(count);
    }
}

std::string HoldFile::Read() const {
    std::string text;
    char buffer[512];
    for (off_t at = 0;;) {
        const ssize_t count = pread(descriptor_, buffer, sizeof buffer, at);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
        at += count;
    }
}

void HoldFile::Delete() {
    if (IsUnderItsName())
        unlink(path_.c_str());
}

bool HoldFile::IsUnderItsName() const {
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor_, &opened) == 0 && lstat(path_.c_str(), &named) == 0 && IsPlainFile(named) &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace kovra
