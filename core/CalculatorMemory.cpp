/*
 * Moves the calculator RAM between the running core and its encrypted file. A save reads the core
 * first and then writes; a load changes the core only once LoadEncryptedMemory has accepted the
 * file. Both resolve an empty path the same way, so a load looks where the last default save went.
 */
#include "CalculatorMemory.h"

#include "SavedMemory.h"
#include "SavedMemoryFile.h"
#include "U8Control.h"

namespace {

std::string PathOrDefault(const std::string& path, std::string_view appName) {
    return path.empty() ? SavedMemoryFile::DefaultPath(appName) : path;
}

}  // namespace

bool SaveCalculatorMemory(U8Control& core, CoreProfile& profile, std::string_view appName,
                          const std::string& path) {
    CalculatorRam ram{};
    core.ReadRam(ram.data());
    const std::string file = PathOrDefault(path, appName);
    if (path.empty()) SavedMemoryFile::MakeFoldersFor(file);
    return SaveEncryptedMemory(file, ram, appName, profile);
}

int LoadCalculatorMemory(U8Control& core, CoreProfile& profile, std::string_view appName,
                         const std::string& path) {
    const std::string file = PathOrDefault(path, appName);
    // Earlier versions kept the file in the temporary directory: it moves once.
    if (path.empty()) SavedMemoryFile::AdoptLegacyFile(SavedMemoryFile::LegacyPath(appName), file);
    CalculatorRam ram{};
    // Returning before RestoreRam keeps the zero-filled buffer out of the core.
    if (!LoadEncryptedMemory(file, appName, profile, ram)) return 0;
    core.RestoreRam(ram.data());
    return 1;
}
