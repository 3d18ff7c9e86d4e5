#pragma once
// A simple SquareFall player: for each new block it tries every turn and column, settles the
// well as the game would, and takes the place that removes the most cells and keeps the well
// low; it drops the block once the well has settled. Its input is written as a script that
// wins the game with that seed and setup.

#include <string>

#include "minigames/minigame.h"

// Plays until three stars are sure (more than 200 cells) and the game ends, then writes the
// script; false (with a message) when the player lost or the file cannot be written.
bool WriteWinningSquareFallScript(const MinigameSetup& setup, const std::string& file);
