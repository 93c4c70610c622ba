#pragma once

#include "tools/vetrina-check/ContentCheck.h"

#include <ostream>
#include <string>
#include <vector>

namespace check {

struct ReportOptions {
    int width = 100;  // characters per terminal line
    bool all = false; // list every good file too, not only a summary of them
};

// Prints the findings as a table of status, item and finding under a heading for each group,
// then the summary line.
void printReport(std::ostream& out, const std::string& folder, const std::vector<Finding>& findings,
                 const ReportOptions& options = {});

// One line on the whole: the number of errors and warnings and what they mean.
std::string summaryLine(const std::vector<Finding>& findings);

} // namespace check
