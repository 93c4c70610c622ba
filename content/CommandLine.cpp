/*
 * Turns the positional arguments into an absolute folder path with a closing slash, or into a
 * one-line problem. With no argument both strings stay empty, which is a usable result.
 */
#include "content/CommandLine.h"

#include <filesystem>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

FolderArgument contentFolderArgument(const std::vector<std::string>& positional) {
    FolderArgument result;
    if (positional.empty())
        return result;
    if (positional.size() > 1) {
        result.problem = "more than one folder given";
        return result;
    }
    const std::string& argument = positional.front();
    if (argument.empty()) {
        result.problem = "the folder name is empty";
        return result;
    }
    std::error_code error;
    const fs::path folder = fs::absolute(fs::path(argument), error);
    // is_directory() follows links: a link to a folder is accepted, a broken one is refused.
    if (error || !fs::is_directory(folder, error)) {
        result.problem = argument + " is not a folder";
        return result;
    }
    result.folder = folder.string();
    if (result.folder.back() != '/')
        result.folder += '/';
    return result;
}

} // namespace content
