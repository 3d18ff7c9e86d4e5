#pragma once

#include <string>

// Starts "./game" in gameDirectory without waiting for it, with "-W" when windowed.
// Returns false (and logs) when it could not be started; the launcher shows nothing.
bool StartGame(const std::string& gameDirectory, bool windowed);
