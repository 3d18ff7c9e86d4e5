#pragma once
// Game file names as the game spells them ("dat\dialogSmall.PNG") turned into paths that open
// on this system: backslashes become '/', and names under dat/ are looked up without regard to
// case in an index of the dat folder built on first use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folder that holds dat/ (the working directory unless set). Setting it rebuilds the index.
void SetGameDirectory(const std::string& directory);
const std::string& GameDirectory();
// Forgets the dat/ index so the next look-up scans the folder again (after files were added).
void RefreshGameFileIndex();

// The path to open for a game file name. A name that is not found is still returned, with its
// separators converted, so that the caller's open fails as it would have.
std::string ResolveGamePath(std::string_view name);

// Reads a whole game file; false (and nothing in bytes) when it cannot be opened or read.
bool ReadGameFile(std::string_view name, std::vector<uint8_t>& bytes);
