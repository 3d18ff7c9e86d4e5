#pragma once
// Dododuz's chat brain: a second-order Markov chain over words that is walked forwards and
// backwards from a word of the player's line. Every trigram (a, b, c) is stored twice: under
// word a, forward context b, successor c; and under word c, backward context b, successor a.
//
// Words, contexts and successors keep their order of insertion (the random choices and the
// brain file depend on it) and are found through hash tables keyed by the name hash of the
// text, so two texts with the same hash are one word. Texts are interned once and referred
// to by number, so the brain stays small when it has learned millions of words.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/markov_index.h"

class CRandom;

using MarkovTextId = uint32_t;
inline constexpr MarkovTextId kNoMarkovText = 0xFFFFFFFFu;

struct MarkovSuccessor {
    MarkovTextId text = kNoMarkovText;
    int32_t count = 0;
};

struct MarkovContext {
    MarkovTextId key = kNoMarkovText;  // the middle word of the trigrams counted here
    int32_t total = 0;                 // sum of the successors' counts
    std::vector<MarkovSuccessor> successors;
};

struct MarkovWord {
    MarkovTextId text = kNoMarkovText;
    int32_t forwardTotal = 0;       // trigrams that began with this word
    int32_t backwardTotal = 0;      // trigrams that ended with this word
    std::vector<uint32_t> forward;  // context numbers, in insertion order
    std::vector<uint32_t> backward;
};

inline constexpr int kMarkovWordLength = 63;
inline constexpr int kMarkovLineEntries = 100;
// The reply text has room for 1500 characters, terminator included.
inline constexpr int kMarkovReplyRoom = 1500;

enum class MarkovTokens { ChatLine, SeedFile };

// Splits text into words (runs of letters, digits and apostrophes) and punctuation runs
// ('?', '!', '.', and in seed files also ','), lower-cased and cut to 63 characters. Any
// other run separates words and is dropped, together with punctuation and apostrophes that
// follow it. At most maxEntries entries (0 = no limit).
std::vector<std::string> TokenizeMarkovText(std::string_view text, MarkovTokens kind, size_t maxEntries);

class MarkovBrain {
public:
    // random: the generator for every choice; null uses the shared C-style generator.
    explicit MarkovBrain(CRandom* random = nullptr) : random_(random) {}

    // Learns a whole text file; false when it cannot be opened.
    bool learnFile(const std::string& path);
    // Learns a whole seed text already in memory.
    void learnText(std::string_view text);
    // Learns one chat line (at most 100 entries).
    void learnLine(std::string_view line);

    // The start word for a reply: the entry with the highest length + random(0..2), the first
    // on ties. A line without entries gives the first entry of the last line that had one.
    std::string pickKeyword(std::string_view line);
    // A random well-connected word (forward and backward totals both above 1); word is left
    // unchanged (and false returned) when the brain has none.
    bool pickStartWord(std::string& word);
    // Dododuz's reply, grown forwards and backwards from start. At most 1499 characters.
    std::string composeReply(const std::string& start);
    // learnLine, pickKeyword and composeReply in one.
    std::string reply(std::string_view line);

    // The brain file. saveBrain replaces the file atomically; both are false when the file
    // cannot be written or opened. A damaged or cut-short file loads as far as it is whole.
    bool saveBrain(const std::string& path) const;
    bool loadBrain(const std::string& path);
    std::string brainText() const;
    // Reads brain text into this (empty) brain; returns whether the text was whole.
    bool loadBrainText(std::string_view text);

    size_t WordCount() const { return words_.size(); }
    size_t ContextCount() const { return contexts_.size(); }
    size_t SuccessorCount() const { return successorIndex_.Count(); }
    // Bytes held by the brain's tables (capacity, not just size).
    size_t MemoryBytes() const;
    void Clear();

    // Look-ups for tests and tools.
    const MarkovWord* FindWord(std::string_view text) const;
    const MarkovContext* FindForwardContext(std::string_view word, std::string_view key) const;
    const MarkovContext* FindBackwardContext(std::string_view word, std::string_view key) const;
    std::string_view TextOf(MarkovTextId id) const;

private:
    enum Direction : uint32_t { kForward = 0, kBackward = 1 };
    struct TrigramWindow;

    int Random();
    MarkovTextId InternText(std::string_view text);
    uint32_t HashOf(MarkovTextId id) const { return textHashes_[id]; }
    uint32_t FindWordIndex(uint32_t hash) const { return wordIndex_.Find(hash); }
    uint32_t WordFor(MarkovTextId text);  // finds or appends the word
    uint32_t FindContext(uint32_t word, Direction direction, uint32_t keyHash) const;
    uint32_t AddContext(uint32_t word, Direction direction, MarkovTextId key);
    bool AddSuccessor(uint32_t context, MarkovTextId text, int32_t count);
    void CountTrigram(uint32_t word, Direction direction, MarkovTextId key, MarkovTextId successor);
    void LearnTokens(const std::vector<std::string>& tokens);

    const MarkovContext* ChooseContext(uint32_t word, Direction direction);
    MarkovTextId ChooseSuccessor(const MarkovContext& context);
    const MarkovContext* NextContext(MarkovTextId word, Direction direction, MarkovTextId key) const;
    bool ForwardWalk(std::string& text, const MarkovContext* context, MarkovTextId key, int& counted);

    CRandom* random_;
    // Interned texts: characters in one arena, each text ended by '\0'.
    std::string textArena_;
    std::vector<uint32_t> textOffsets_;
    std::vector<uint32_t> textHashes_;
    MarkovIndex textByHash_;                                    // hash -> first text with it
    std::unordered_map<std::string, MarkovTextId> otherTexts_;  // texts whose hash another text has

    std::vector<MarkovWord> words_;
    MarkovIndex wordIndex_;  // hash -> word number
    std::vector<MarkovContext> contexts_;
    MarkovIndex contextIndex_;    // (word, direction, key hash) -> context number
    MarkovIndex successorIndex_;  // (context, successor hash) -> position in the context

    // The last two words any successor choice took, for all replies.
    MarkovTextId lastChosen_[2] = {kNoMarkovText, kNoMarkovText};
    // The first entry of the word array, which keeps its word when a line has no entries.
    std::string firstEntry_;
};

// Server start: the brain file if it can be read, else the seed file, else an empty brain.
// Returns a line for the log describing what happened.
std::string LoadOrBuildBrain(MarkovBrain& brain, const std::string& brainPath, const std::string& seedPath);

// "markov-brain%d.dat" and "markov-data%d.dat" for number 0.
std::string MarkovBrainFileName(int number = 0);
std::string MarkovSeedFileName(int number = 0);

// Whether a player at (x, y) is heard by Dododuz, who stands at (1800, 1650): strictly
// within 400 units.
bool DododuzHears(float x, float y);
