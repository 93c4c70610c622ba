#pragma once

#include <string>

namespace content {

// What the command line asks of the program: by default the presentation beside the executable,
// or the one whose content lies in the folder named as the only argument.
struct CommandLine {
    enum class Action { Run, Help, Error };
    Action action = Action::Run;
    // The content folder, absolute and ending in its separator; empty for the program folder.
    std::string folder;
    // For Error: what is wrong, in one line.
    std::string message;
};

inline constexpr const char* kUsage =
    "Usage: vetrina [FOLDER]\n"
    "\n"
    "Shows the presentation whose content files lie in FOLDER; without FOLDER, the one beside\n"
    "the vetrina executable. Make a content folder with vetrina-make, check one with\n"
    "vetrina-check.\n";

// Reads the arguments after the program's name. The folder must exist; a relative one is taken
// from the current folder, which the program never looks at again.
CommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace content
