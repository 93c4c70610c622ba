#pragma once

#include <string>
#include <vector>

namespace content {

// The content folder that the command line names, or why it names none that can be used.
struct FolderArgument {
    // Absolute and ending in its separator; empty for the folder beside the executable.
    std::string folder;
    // What is wrong, in one line; empty when the arguments are usable.
    std::string problem;
};

// Reads the arguments that are not options: none, or one folder that exists. A relative name is
// taken from the current folder, which the program never looks at again.
FolderArgument contentFolderArgument(const std::vector<std::string>& positional);

} // namespace content
