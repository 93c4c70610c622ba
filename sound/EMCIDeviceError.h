#pragma once

#include <stdexcept>
#include <string>

namespace sound {

// Message of play or pause on a player that has no open device.
inline constexpr const char* kNoDeviceOpenMessage = "No MCI device open";

// Message of a failure for which the sound back end gives no text.
inline constexpr const char* kUnknownErrorMessage = "Unknown error code";

// Every failure of a media player.
class EMCIDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The failure to open path, for the reason given in plain words; no reason, no text.
    static EMCIDeviceError cannotOpen(const std::string& path, const std::string& reason) {
        if (reason.empty()) {
            return EMCIDeviceError(kUnknownErrorMessage);
        }
        return EMCIDeviceError("Cannot open " + path + ": " + reason);
    }
};

} // namespace sound
