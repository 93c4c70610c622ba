#pragma once

#include <string>
#include <vector>

// The figures that are not times: measured once each, outside the benchmark loop.
namespace figures {

// Resident memory after the first and after the second full pass over every page and photo of
// the content folder, in bytes.
struct Memory {
    long long afterFirstPass = 0;
    long long afterSecondPass = 0;
};
Memory memoryOverTwoPasses(const std::string& folder);

// Resident memory right after the window opened on a folder of camera photos and thumbnails,
// and after every page and every photo were shown, in bytes.
struct CameraMemory {
    long long afterStart = 0;
    long long afterVisit = 0;
};
CameraMemory memoryOverCameraFolder();

// Resident memory right after the window opened on a folder of 24-megapixel progressive photos
// and thumbnails, its peak while all four pages and all 50 photos were shown, and once settled
// after, in bytes.
struct ProgressiveMemory {
    long long afterStart = 0;
    long long peak = 0;
    long long settled = 0;
};
ProgressiveMemory memoryOverProgressiveFolder();

// The longest silence between two passes of the music, in milliseconds, over this many passes
// played by the window's loop on a stepped output.
double longestLoopGap(int passes);

// The middle value, or the mean of the middle two; 0 for none.
double median(std::vector<double> values);

// Registers every timed figure with the benchmark library.
void registerTimedFigures();

} // namespace figures
