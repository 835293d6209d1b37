// The saved-RAM file on disk: its name rule, its place in the user's state folder, and reading
// and writing it. The file is private to the user (mode 0600, in a folder of mode 0700) and
// replaced atomically, so a crash or a full disk during a save never destroys the previous file.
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
    // TMPDIR when set, else /tmp, without a trailing slash (as QDir::tempPath gives it): where
    // earlier versions kept the file.
    static std::string TempDirectory();
    // The user's state folder, the application's own folder in it, then MakeFileName.
    static std::string DefaultPath(std::string_view appName);
    // The temporary directory followed by MakeFileName: the place of earlier versions.
    static std::string LegacyPath(std::string_view appName);
    // A rejected file is kept under its own name with this suffix, one copy, replaced next time.
    static constexpr char kRejectedSuffix[] = ".rejected";

    // Makes the folders that path is to be written in, each new one with mode 0700.
    static bool MakeFoldersFor(const std::string& path);
    // Moves a file left at legacy to path, when path does not exist yet: it is read (as ReadAll
    // reads), written to path (its folders made private) and then removed. True when moved.
    static bool AdoptLegacyFile(const std::string& legacy, const std::string& path);

    // Reads the whole file. Fails (with errno set) when it is missing or unreadable, is a
    // symbolic link or not a regular file, belongs to another user, or is larger than
    // kMaximumSize. Never blocks: a FIFO or a device in its place is refused without waiting.
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& out);
    // Writes bytes to a new file beside path and renames it over path. Fails with errno set and
    // leaves the previous file as it was. Temporary files that an interrupted earlier write left
    // beside path are removed first.
    static bool Write(const std::string& path, std::span<const uint8_t> bytes);
};
