/*
 * FilterWords rewrites text in place in two passes: single bytes first, then each listed word at
 * every position. Name comparisons ignore ASCII case; the lenient one also compares the MapLenient
 * forms. FoldedName and LenientNameKey apply the same mapping and folding as the comparisons.
 */
#include "base/word_filter.h"

#include <cstring>
#include <string>

namespace {
// Compared as substrings anywhere in the text, ignoring case; " ass " only as a word.
constexpr const char* kFilteredWords[32] = {
    "fuck",    "piss",   "shit",    "cock",    "cunt",     "pussy",      "nigger",  "twat",
    "vagina",  "marijuana", "cocaine", "bitch", "bastard", "whore",    "slut",    "pimp",
    "chink",   "asshole", "dumbass", "dumass", "jizz",     "damn",       "beatch",  "beotch",
    " ass ",   "spick",  "masturbate", "lesbian", "faggot", "fag",     "phallus", "penis",
};

// Folds only A to Z, so the locale never affects it.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(const std::string& text, size_t position, const char* word) {
    for (size_t i = 0; word[i] != '\0'; ++i) {
        if (position + i >= text.size()) return false;
        if (LowerAscii(text[position + i]) != LowerAscii(word[i])) return false;
    }
    return true;
}

bool EqualIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
        // Checked after the compare, so both strings must end at the same place.
        if (*a == '\0') return true;
    }
}

std::string MapLenient(const char* name) {
    std::string mapped(name);
    for (char& c : mapped) {
        switch (c) {
            // Mapping comes before any case folding, so only lower-case l, i and j become '1':
            // "lil" and "1i1" both give "111".
            case 'l': case 'i': case 'j': case '!': c = '1'; break;
            case ' ': case '_': c = '-'; break;
            case '$': c = 'S'; break;
            default: break;
        }
    }
    return mapped;
}
}  // namespace

void FilterWords(char* text, int flags) {
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%' || c == '^' || ((flags & kFilterCommas) && c == ',')) {
            text[i] = '-';
        } else if (c < 32 || c > 'z') {
            text[i] = '0';
        }
    }
    // Leading spaces are skipped; an empty or all-space text becomes "A".
    size_t first = 0;
    while (first < length && text[first] == ' ') ++first;
    std::string work = first < length ? std::string(text + first, length - first) : std::string("A");
    for (size_t position = 0; position < work.size(); ++position) {
        for (const char* word : kFilteredWords) {
            if (StartsWithIgnoringCase(work, position, word)) {
                // The word is replaced by as many dashes, so work keeps its length and later
                // positions stay aligned.
                work.replace(position, std::strlen(word), std::strlen(word), '-');
            }
        }
    }
    // Copies back with the terminator; only "A" from an empty text needs a byte beyond the
    // original length.
    std::memcpy(text, work.c_str(), work.size() + 1);
}

bool SameName(const char* a, const char* b) { return EqualIgnoringCase(a, b); }

bool SameNameLenient(const char* a, const char* b) {
    if (EqualIgnoringCase(MapLenient(a).c_str(), MapLenient(b).c_str())) return true;
    // The fallback catches case-only differences the lenient forms miss: "Li" and "lI" map to "L1"
    // and "1I", which differ, but SameName matches them.
    return SameName(a, b);
}

std::string FoldedName(const char* name) {
    std::string folded(name);
    for (char& c : folded) c = LowerAscii(c);
    return folded;
}

std::string LenientNameKey(const char* name) {
    std::string key = MapLenient(name);
    for (char& c : key) c = LowerAscii(c);
    return key;
}
