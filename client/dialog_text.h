#pragma once
// The texts of the EULA, credits and help pages, read whole from their files under dat/.

#include <string>

// The file's text (any length, "\r" removed); false, text untouched, when it cannot be read.
bool ReadDialogText(const std::string& fileName, std::string& text);
