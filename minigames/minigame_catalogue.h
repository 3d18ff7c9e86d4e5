#pragma once
// The games by the kind names the world map stores ("squarefall", ...). Adding a game is one
// row in minigame_catalogue.cpp.

#include <memory>
#include <string_view>

#include "minigames/minigame.h"

using MinigameMaker = std::unique_ptr<Minigame> (*)(const MinigameSetup& setup, MinigameServices& services);

struct MinigameEntry {
    const char* kindName;
    MinigameMaker make;
};

// The entry of a kind name (exact, case-sensitive), or nullptr when no game has that name.
const MinigameEntry* FindMinigame(std::string_view kindName);

// A new game of that kind with the setup sanitised; nullptr when no game has that name.
std::unique_ptr<Minigame> CreateMinigame(std::string_view kindName, const MinigameSetup& setup,
                                         MinigameServices& services);
