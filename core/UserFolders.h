// The per-user folders the program keeps things in, worked out the same way by the core (the
// saved RAM) and by the application (the single-instance locks), so both always meet in the same
// place. Header-only.
#pragma once

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The organisation path under which the profile and the kept state live.
inline constexpr char kProfileKey[] = "VORNE/ZORAQ/TAVROLIN";

// The user's home: $HOME, else the password database's entry, so that a start without HOME
// still finds the user's own folder.
inline std::string UserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/";
}

// $XDG_STATE_HOME (only an absolute path counts), else ~/.local/state; then the organisation
// path. What lives here survives a reboot and belongs to this user alone.
inline std::string UserStateFolder() {
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
        base = state;
    } else {
        base = UserHomeFolder();
        if (base.back() != '/') base += '/';
        base += ".local/state";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + kProfileKey;
}

// Creates the missing folders of path, each with mode 0700 (only the user may look inside).
// True when path is a folder afterwards; errno tells why not.
inline bool MakePrivateFolders(std::string_view path) {
    std::string partial;
    size_t pos = 0;
    while (pos < path.size()) {
        const size_t slash = path.find('/', pos + 1);
        partial.assign(path.substr(0, slash));
        pos = slash == std::string_view::npos ? path.size() : slash;
        if (partial.empty() || partial.back() == '/') continue;
        struct stat info {};
        if (::stat(partial.c_str(), &info) == 0) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    if (::stat(std::string(path).c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}
