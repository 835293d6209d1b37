#include "SavedMemoryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ModelName.h"
#include "TextConvert.h"

namespace {

// Closes a descriptor on every path out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
    }
    int get() const { return fd_; }
    // Closes now and reports a failure of the close itself (a late write error).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteFully(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string SavedMemoryFile::MakeFileName(std::string_view appName) {
    std::u16string units = Utf8ToUtf16(MODEL_NAME);
    units += Utf8ToUtf16(appName);
    std::string name;
    for (const char16_t unit : units) {
        const unsigned low = unit & 0xFF;
        if (low == 0) break;
        char digits[3];
        std::snprintf(digits, sizeof digits, "%x", low);
        name += digits;
    }
    return name + ".tmp";
}

std::string SavedMemoryFile::TempDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string SavedMemoryFile::DefaultPath(std::string_view appName) {
    return TempDirectory() + "/" + MakeFileName(appName);
}

bool SavedMemoryFile::ReadAll(const std::string& path, std::vector<uint8_t>& out) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return false;
    // In a shared temporary directory another user could plant a file under our name.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        errno = EPERM;
        return false;
    }
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > kMaximumSize) {
        errno = EFBIG;
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;  // the file shrank while we read it
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    out = std::move(bytes);
    return true;
}

bool SavedMemoryFile::Write(const std::string& path, std::span<const uint8_t> bytes) {
    std::string pattern = path + ".XXXXXX";
    // mkstemp creates the file with mode 0600 and never follows or reuses an existing name.
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) return false;
    const bool written = WriteFully(fd.get(), bytes) && ::fsync(fd.get()) == 0 && fd.Close() &&
                         ::rename(pattern.c_str(), path.c_str()) == 0;
    if (!written) {
        const int saved = errno;
        ::unlink(pattern.c_str());
        errno = saved;
    }
    return written;
}
