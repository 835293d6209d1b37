#include "SavedMemoryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ModelName.h"
#include "TextConvert.h"
#include "UserFolders.h"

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

// The folder part of path ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary name Write gives the file before renaming it: path, a dot and six characters
// that mkstemp chooses.
constexpr char kTemporarySuffix[] = ".XXXXXX";
constexpr size_t kTemporaryRandomLength = sizeof(kTemporarySuffix) - 2;

bool IsTemporaryNameOf(std::string_view entry, std::string_view fileName) {
    if (entry.size() != fileName.size() + 1 + kTemporaryRandomLength) return false;
    if (entry.substr(0, fileName.size()) != fileName || entry[fileName.size()] != '.') return false;
    for (const char c : entry.substr(fileName.size() + 1)) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return false;
    }
    return true;
}

// A save that was interrupted (power cut, kill) leaves its temporary file behind; the next save
// removes the user's own regular files of that pattern. Only one copy of the program saves to a
// path at a time (the single-instance lock), so none of them is still being written.
void RemoveLeftoverTemporaryFiles(const std::string& path) {
    const std::string folder = FolderOf(path);
    const size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const int saved = errno;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (!IsTemporaryNameOf(entry->d_name, fileName)) continue;
            struct stat info {};
            if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
        ::closedir(dir);
    }
    errno = saved;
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
    return UserStateFolder() + "/" + std::string(appName) + "/" + MakeFileName(appName);
}

std::string SavedMemoryFile::LegacyPath(std::string_view appName) {
    return TempDirectory() + "/" + MakeFileName(appName);
}

bool SavedMemoryFile::MakeFoldersFor(const std::string& path) { return MakePrivateFolders(FolderOf(path)); }

bool SavedMemoryFile::AdoptLegacyFile(const std::string& legacy, const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT) return false;
    std::vector<uint8_t> bytes;
    if (!ReadAll(legacy, bytes)) return false;
    if (!MakeFoldersFor(path) || !Write(path, bytes)) return false;
    // Read once: from now on the file in the state folder is the one.
    ::unlink(legacy.c_str());
    return true;
}

bool SavedMemoryFile::ReadAll(const std::string& path, std::vector<uint8_t>& out) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY));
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
    RemoveLeftoverTemporaryFiles(path);
    std::string pattern = path + kTemporarySuffix;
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
