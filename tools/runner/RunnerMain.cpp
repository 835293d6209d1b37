// u8calc-run: the calculator without a window. It starts the core as the program does, presses
// the keys given on the command line and prints the display once the firmware waits for a key
// again after the last one.
//
//     u8calc-run [--ram FILE] [--app-name NAME] [--timeout SECONDS] [--trace] [--list-keys] KEY...
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KeyPresser.h"
#include "LcdText.h"
#include "core/CalculatorMemory.h"
#include "core/CoreProfile.h"
#include "core/ModelName.h"
#include "core/U8Control.h"
#include "model/KeyTable.h"

namespace {

constexpr int kExitFailure = 2;
constexpr double kDefaultTimeoutSeconds = 60;

struct Options {
    std::optional<std::string> ramFile;
    std::string appName;
    double timeoutSeconds = kDefaultTimeoutSeconds;
    bool trace = false;
    bool listKeys = false;
    std::vector<RunnerKey> keys;
};

// Leaves through std::exit, which does not destroy the locals of main. Once the core has been
// started, main therefore calls core.Stop() before it comes here.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "u8calc-run: %s\n", message.c_str());
    std::exit(kExitFailure);
}

void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: u8calc-run [--ram FILE] [--app-name NAME] [--timeout SECONDS] [--trace] [--list-keys] "
        "KEY...\n"
        "  Boots the calculator, presses each KEY once the firmware waits for a key again, and prints\n"
        "  the display when it waits after the last one. A KEY is a name from --list-keys or a code\n"
        "  pair such as 0x10,0x10.\n"
        "  --ram FILE       restore the calculator RAM from FILE (when it exists) and save it there at exit\n"
        "  --app-name NAME  the application name bound into the RAM file (default: this program's name)\n"
        "  --timeout S      give up after S seconds (default 60)\n"
        "  --trace          log the core's messages and the key presses to standard error\n"
        "  --list-keys      print the keys: name, code pair, PC keys\n",
        out);
}

// Takes "0x" and one to four hex digits, so the value stays within 0xFFFF and cannot overflow:
// "0x1F" gives 1 * 16 + 15 = 31. The limit of one byte is left to ParseKey, which can then name
// the code that is too large.
std::optional<int> ParseCode(std::string_view text) {
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return {};
    int value = 0;
    for (const char c : text.substr(2)) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return {};
        }
        value = value * 16 + digit;
    }
    return value;
}

// A name from the key table wins; only then is the text split at its first comma. "0x10,0x100"
// splits into 16 and 256 and ends with the range message. A second comma stays in the right-hand
// part, where ParseCode refuses it, so the text is reported as an unknown key.
RunnerKey ParseKey(const std::string& text) {
    if (const KeyDef* key = FindKeyDef(text)) return {text, {key->code1, key->code2}};
    const size_t comma = text.find(',');
    if (comma != std::string::npos) {
        const auto code1 = ParseCode(std::string_view(text).substr(0, comma));
        const auto code2 = ParseCode(std::string_view(text).substr(comma + 1));
        if (code1 && code2) {
            // The firmware reads each code as one byte: a larger value would become another key.
            for (const int code : {*code1, *code2}) {
                if (code > 0xFF) {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "0x%X", code);
                    Fail("key code " + std::string(hex) + " in '" + text +
                         "' is out of range (0x00 to 0xFF)");
                }
            }
            return {text, {*code1, *code2}};
        }
    }
    Fail("unknown key '" + text + "' (see --list-keys)");
}

Options ParseArguments(int argc, char** argv) {
    Options options;
    // Set before the loop, so that --app-name replaces it wherever it stands on the command line.
    options.appName = ApplicationNameFromPath(argc > 0 && argv[0] != nullptr ? argv[0] : "", "u8calc-run");
    bool keysOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the next argument and takes it as it is, even when it starts with a dash:
        // "--ram --trace" names a file called "--trace".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Fail(arg + " needs a value");
            return argv[++i];
        };
        // The test for empty comes before the look at arg[0]; an empty argument goes to ParseKey.
        // After "--" every argument is a key, which is the way to give one that starts with a
        // dash.
        if (keysOnly || arg.empty() || arg[0] != '-') {
            options.keys.push_back(ParseKey(arg));
        } else if (arg == "--") {
            keysOnly = true;
        } else if (arg == "--ram") {
            options.ramFile = value();
        } else if (arg == "--app-name") {
            options.appName = value();
        } else if (arg == "--timeout") {
            const std::string text = value();
            char* end = nullptr;
            options.timeoutSeconds = std::strtod(text.c_str(), &end);
            // The three tests refuse text with no number at its start, text with something after
            // the number such as "5s", and zero or less. Written as !(x > 0), the last one refuses
            // NaN too, which x <= 0 would let through.
            if (end == text.c_str() || *end != '\0' || !(options.timeoutSeconds > 0)) {
                Fail("--timeout needs a positive number of seconds, not '" + text + "'");
            }
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--list-keys") {
            // Only noted here: the remaining arguments are still parsed, so an unknown key fails
            // even with this option.
            options.listKeys = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            std::exit(0);
        } else {
            PrintUsage(stderr);
            Fail("unknown option '" + arg + "'");
        }
    }
    return options;
}

// The code pair is printed in the form ParseKey accepts, so it can be copied back as a KEY.
void ListKeys() {
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef* key = KeyDefAt(i);
        std::printf("%s 0x%02X,0x%02X %s\n", key->name, key->code1, key->code2, key->pcKeys);
    }
}

// A RAM file that exists must be one this program can restore; a missing one is created at exit,
// so its folder must be there and writable.
bool RamFileExists(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) Fail("'" + path + "' is not a file");
        return true;
    }
    // Only a missing file may pass as "create it later". With any other error, such as a folder
    // that may not be searched, the run would start without the saved RAM, so it ends here.
    if (errno != ENOENT) Fail("cannot read '" + path + "': " + std::strerror(errno));
    const size_t slash = path.rfind('/');
    // "ram.bin" gives ".", "/ram.bin" gives "/" and "save/ram.bin" gives "save". Making a file
    // needs both write and search permission on that folder; asking now spares a whole run whose
    // RAM could not be saved.
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        Fail("cannot create '" + path + "': " + std::strerror(errno));
    return false;
}

// %g drops trailing zeros: 60 gives "60 s" and 2.5 gives "2.5 s".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// Each line starts with its kind, so a script can pick out the part it wants. The indicators line
// is printed even when none is lit.
void PrintScreen(const LcdImage& screen) {
    std::string indicators = "indicators: ";
    const std::vector<std::string> lit = LitIndicators(screen);
    for (size_t i = 0; i < lit.size(); ++i) indicators += (i ? " " : "") + lit[i];
    std::puts(indicators.c_str());
    for (const std::string& row : DecodeTextRows(screen)) std::printf("text: %s\n", row.c_str());
    for (const std::string& row : DotRows(screen)) std::printf("lcd: %s\n", row.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseArguments(argc, argv);
    if (options.listKeys) {
        ListKeys();
        return 0;
    }
    // Checked before the core starts, since RamFileExists may end the program. Without --ram it is
    // not called.
    const bool restore = options.ramFile && RamFileExists(*options.ramFile);

    DefaultCoreProfile profile;
    U8Control core;
    KeyPresser window(core, options.keys, options.trace);
    // Taken before the core starts, so booting and restoring count towards the timeout. The steady
    // clock keeps the limit right when the system time is changed.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(options.timeoutSeconds));

    // As the main window starts the core: boot, restore the RAM while the firmware runs, reset so
    // that it boots again on the restored RAM.
    core.Start(&window);
    // A return of 0 means that nothing usable was loaded. The run ends there, because going on
    // would save over the user's file at the end.
    if (restore && LoadCalculatorMemory(core, profile, options.appName, *options.ramFile) == 0) {
        core.Stop();
        Fail("'" + *options.ramFile + "' is not a saved RAM file of this model and application name '" +
             options.appName + "'");
    }
    window.BeginRun();
    // Done with or without a restored file, so both kinds of run press their keys after the same
    // second boot.
    core.ResetFromHost();

    const bool finished = window.Run(deadline);
    // Stopped on both outcomes, before Fail can leave the program and before the RAM is saved and
    // the screen is read.
    core.Stop();
    if (!finished) {
        std::string message = "timed out after " + Seconds(options.timeoutSeconds) + " with " +
                              std::to_string(window.Pressed()) + " of " +
                              std::to_string(options.keys.size()) + " keys pressed: ";
        // Tells two timeouts apart: keys that were taken without changing the display, and a
        // firmware that never came back to wait. The text before it reads, for example, "timed out
        // after 60 s with 3 of 5 keys pressed: ".
        if (const size_t unchanged = window.UnchangedInARow(); unchanged > 0) {
            message += "the firmware took them, but the last " + std::to_string(unchanged) +
                       " changed nothing on the display (it refuses a key it cannot take, such as one "
                       "more on a full input line, with a short flash each): give a longer --timeout "
                       "or fewer keys";
        } else {
            message += "the firmware did not wait for a key again";
        }
        Fail(message);
    }
    // Reached only by a finished run, so a timeout leaves an existing RAM file as it was. A failed
    // save ends the program before the display is printed.
    if (options.ramFile && !SaveCalculatorMemory(core, profile, options.appName, *options.ramFile)) {
        Fail("cannot write '" + *options.ramFile + "': " + std::strerror(errno));
    }
    PrintScreen(window.Screen());
    return 0;
}
