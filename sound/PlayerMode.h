#pragma once

namespace sound {

// What a player is doing. The numbers are fixed: callers may store or compare them.
enum class PlayerMode {
    // The player has no open device; no classic mode stands for this.
    NotOpen = -1,
    NotReady = 0,
    Stopped = 1,
    Playing = 2,
    Recording = 3,
    Seeking = 4,
    Paused = 5,
    Open = 6,
};

} // namespace sound
