#pragma once

// When picture buttons show and hide their hints.
namespace HintTiming {
inline constexpr int showPauseMs = 500;
inline constexpr int hidePauseMs = 2500;
} // namespace HintTiming
