// The saved-RAM file on disk: its name rule, its place in the user's temporary directory, and
// reading and writing it. The file is private to the user (mode 0600) and replaced atomically,
// so a crash or a full disk during a save never destroys the previous file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SavedMemoryFile {
  public:
    // Files larger than this are not saved-RAM files; reading them is refused.
    static constexpr size_t kMaximumSize = 1 << 20;

    // The file name: the low byte of each UTF-16 unit of MODEL_NAME followed by the application
    // name, in lower-case hexadecimal without leading zeros, up to the first zero byte; ".tmp".
    static std::string MakeFileName(std::string_view appName);
    // TMPDIR when set, else /tmp, without a trailing slash (as QDir::tempPath gives it).
    static std::string TempDirectory();
    // The temporary directory followed by MakeFileName.
    static std::string DefaultPath(std::string_view appName);

    // Reads the whole file. Fails (with errno set) when it is missing or unreadable, is not a
    // regular file, belongs to another user, or is larger than kMaximumSize.
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& out);
    // Writes bytes to a new file beside path and renames it over path. Fails with errno set and
    // leaves the previous file as it was.
    static bool Write(const std::string& path, std::span<const uint8_t> bytes);
};
