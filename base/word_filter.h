#pragma once
// The word filter that cleans chat lines and account names, and the name comparisons.

#include <string>

// Flag bit 0: also turn ',' into '-'.
inline constexpr int kFilterCommas = 1;

// Cleans text in place: '%' and '^' become '-', with kFilterCommas ',' becomes '-', any
// character below ' ' or above 'z' becomes '0'; leading spaces are removed; every word of
// the filtered-word list found anywhere (ignoring case) is overwritten with dashes. An empty
// or all-space text becomes "A", so text must have room for at least 2 bytes.
void FilterWords(char* text, int flags);

// Whether a and b are the same ignoring letter case.
bool SameName(const char* a, const char* b);

// Also treats l, i, j, ! as 1, space and _ as -, $ as S (see word_filter.cpp).
bool SameNameLenient(const char* a, const char* b);

// Keys for looking names up in hash tables: SameName(a, b) exactly when the folded names
// are equal, and SameNameLenient(a, b) exactly when the folded names or the lenient keys are.
std::string FoldedName(const char* name);
std::string LenientNameKey(const char* name);
