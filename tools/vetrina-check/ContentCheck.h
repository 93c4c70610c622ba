#pragma once

#include <string>
#include <vector>

namespace check {

// How much a finding matters to the presentation.
enum class Severity {
    Ok,      // as it should be
    Warning, // works, but probably not as meant
    Error,   // the presentation shows something wrong, or an error, or fails to work
};

// One line of the checker's report.
struct Finding {
    Severity severity;
    std::string group;   // what kind of content: "Background picture", "Sounds", ...
    std::string item;    // the file, files or line it is about, relative to the content folder
    std::string message; // what was found and what the program does with it, in plain words
    bool detail = false; // one of many good files, listed only on request
};

// Checks the content folder (ending in its separator) the way the program reads it: every file,
// picture, description line and sound. Needs a QApplication, for the labels' fonts.
std::vector<Finding> checkContentFolder(const std::string& folder);

// 0 when every finding is OK, 1 when the worst is a warning, 2 when there is an error.
int exitCode(const std::vector<Finding>& findings);

} // namespace check
