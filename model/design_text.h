#pragma once
// The text block of a design in the server's files (user files, the book, the starting
// pet). Written in the current layout; read in every layout since version 0.1x.

#include <cstdio>

#include "model/pet_design.h"

// Current version of the server's text files.
constexpr float kFileVersion = 0.34f;

// Whether a file's version number (read with "%f") is the given one or later.
inline bool VersionAtLeast(float version, float first) { return version >= first - 1e-6f; }

// Writes the owner line, the header line, the name and one line per used part, then
// "0". Returns false on a write error.
bool WriteDesignText(FILE* file, const PetDesign& design);

// Reads a block written under the given file version. Without an owner line the owner
// keeps its value. The design is first cleared; a block that is cut short or holds a
// line that cannot be read leaves the fields not yet read as a cleared design has them
// and returns false. Parts of unknown type are dropped, and parts beyond the hundredth
// are read and dropped.
bool ReadDesignText(FILE* file, PetDesign& design, float version, bool hasOwnerLine = true);
