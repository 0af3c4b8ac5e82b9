/*
 * Gives the game's sound names one compile-time home, so callers such as CheckForMag pass a
 * constant instead of repeating a literal. The entries with the "event:/" prefix are full event
 * paths; the last group holds bare names. Each constant is inline, so every source file that
 * includes the header shares one definition.
 */
#pragma once

// The global sound events the game plays, as the bank names them.
namespace AudioPaths {
inline constexpr const char* Ambience = "event:/SFX/Environment Global/Ambience/Ambience";
inline constexpr const char* ClockLoop = "event:/SFX/UI/LevelComplete/LevelCompleteClockLoop";
inline constexpr const char* LevelSwitch = "event:/SFX/Environment Global/LevelSwitch";
inline constexpr const char* ClockEnd = "event:/SFX/UI/LevelComplete/LevelCompleteClockEnd";
inline constexpr const char* Star1Appear = "event:/SFX/UI/LevelComplete/StarAppear/Star1Appear";
inline constexpr const char* Star2Appear = "event:/SFX/UI/LevelComplete/StarAppear/Star2Appear";
inline constexpr const char* Star3Appear = "event:/SFX/UI/LevelComplete/StarAppear/Star3Appear";
inline constexpr const char* BallIn = "event:/SFX/UI/LevelComplete/LevelCompletedBallIn";
inline constexpr const char* BallPop = "event:/SFX/UI/LevelComplete/LevelCompleteBallPop";
inline constexpr const char* MenuOpen = "event:/SFX/UI/MainMenu/MenuOpen";
inline constexpr const char* MenuClose = "event:/SFX/UI/MainMenu/MenuClose";
inline constexpr const char* CoinButtonEnlarge = "event:/SFX/UI/CoinInteractions/CoinButtonEnlarge";
inline constexpr const char* BallDispense = "event:/FoundrySounds/BallDispense";
inline constexpr const char* CoinAppear = "event:/FoundrySounds/CoinAppear";
inline constexpr const char* CoinsInsert = "event:/FoundrySounds/CoinsInsert";
// BallSoundManager's defaults spell out the paths of these three ball events again as literals, so
// a path changed here has to be changed there too.
inline constexpr const char* BallImpact = "event:/SFX/Ball/BallImpact";
inline constexpr const char* BallRoll = "event:/SFX/Ball/BallRoll";
inline constexpr const char* BallMagGrab = "event:/SFX/Ball/BallMagGrab";

// MenuOpenParameter holds the text "MenuOpen", while the constant MenuOpen above holds an event
// path; the two are not interchangeable.
inline constexpr const char* MusicLevelSelect = "MusicLevelSelect";
inline constexpr const char* GameboyFilter = "GameboyFilter";
inline constexpr const char* MenuOpenParameter = "MenuOpen";
}  // namespace AudioPaths
