#include "content/CommandLine.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

namespace {

CommandLine failure(std::string message) {
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.message = std::move(message);
    return result;
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    bool optionsEnded = false;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument.starts_with('-'))
            return failure("unknown option " + std::string(argument));
        if (folderGiven)
            return failure("more than one folder given");
        folderGiven = true;
        if (argument.empty())
            return failure("the folder name is empty");
        std::error_code error;
        const fs::path folder = fs::absolute(fs::path(argument), error);
        if (error || !fs::is_directory(folder, error))
            return failure(std::string(argument) + " is not a folder");
        result.folder = folder.string();
        if (result.folder.back() != '/')
            result.folder += '/';
    }
    return result;
}

} // namespace content
