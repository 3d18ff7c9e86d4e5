/*
 * Learns word trigrams from text and composes chat replies from them. Each text is stored once in
 * a NUL-separated arena and named by a MarkovTextId; a text that becomes a word gets a MarkovWord
 * with forward and backward context lists, each context has a key text and counted successors, and
 * hash indexes find words, contexts and successors. Learning pushes tokens through a three-entry
 * window that counts each trigram from both ends. A reply learns the line, picks a keyword, walks
 * forward from it and then backward, and joins the two parts. brainText and loadBrainText save and
 * restore the whole table as blank-separated numbers and words, with -10, -20, -25 and -30 as
 * closers.
 */
#include "server/markov_brain.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/atomic_file.h"
#include "base/c_random.h"
#include "base/debug_output.h"
#include "base/geometry.h"
#include "base/hash_name.h"

namespace {

bool IsLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// The apostrophe keeps contractions in one token, so "don't" is a single word.
bool IsWordChar(unsigned char c) { return IsLetterOrDigit(c) || c == '\''; }
bool IsSentenceEnd(unsigned char c) { return c == '?' || c == '!' || c == '.'; }
// Lowers ASCII letters only; every other byte passes through unchanged.
char Lower(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }
bool BeginsSentenceEnd(std::string_view text) {
    return !text.empty() && IsSentenceEnd(static_cast<unsigned char>(text[0]));
}

// Calls f(token) for every word and punctuation run of text, in order.
template <class F>
void ForEachToken(std::string_view text, MarkovTokens kind, size_t maxEntries, F&& f) {
    // Only seed files let a comma continue a run of sentence ends; in chat lines a comma is a
    // separator.
    const bool seed = kind == MarkovTokens::SeedFile;
    size_t entries = 0;
    size_t i = 0;
    char token[kMarkovWordLength + 1];
    while (i < text.size()) {
        const unsigned char first = static_cast<unsigned char>(text[i]);
        enum { kWord, kPunctuation, kSeparator } run;
        if (IsWordChar(first)) {
            run = kWord;
        } else if (IsSentenceEnd(first)) {
            run = kPunctuation;
        } else {
            // Any other character starts a separator run, which is consumed and never reported.
            run = kSeparator;
        }
        int length = 0;
        for (;; ++i) {
            if (i >= text.size()) break;
            const unsigned char c = static_cast<unsigned char>(text[i]);
            bool continues;
            if (run == kWord) {
                continues = IsWordChar(c);
            } else if (run == kPunctuation) {
                continues = IsSentenceEnd(c) || (seed && c == ',');
            } else {
                // A separator run lasts until the next letter or digit, so it also swallows any
                // sentence end after a blank: "hi." gives "hi" and ".", while "hi ." gives only
                // "hi".
                continues = !IsLetterOrDigit(c);
            }
            if (!continues) break;
            // Characters past kMarkovWordLength are still consumed but not kept, so a long word is
            // cut rather than split into two tokens.
            if (run != kSeparator && length < kMarkovWordLength) token[length++] = Lower(c);
        }
        if (run == kSeparator) continue;
        f(std::string_view(token, static_cast<size_t>(length)));
        // maxEntries 0 means no limit; otherwise the walk stops after that many reported tokens.
        if (maxEntries > 0 && ++entries >= maxEntries) break;
    }
}

uint64_t ContextKey(uint32_t word, uint32_t direction, uint32_t keyHash) {
    // The word index sits from bit 33 up, the direction in bit 32 and the key's hash in the low 32
    // bits, so word indices must fit in 31 bits for keys to stay apart.
    return (static_cast<uint64_t>(word) << 33) | (static_cast<uint64_t>(direction) << 32) | keyHash;
}
// The context index goes in the high half and the successor's hash in the low half, so one index
// serves every context's successor list.
uint64_t SuccessorKey(uint32_t context, uint32_t hash) { return (static_cast<uint64_t>(context) << 32) | hash; }

// The largest total or count a brain file may hold; anything above is damage.
constexpr int64_t kLargestStoredCount = int64_t{1} << 30;

// Reads the brain file's blank-separated numbers and words.
class BrainTextReader {
public:
    explicit BrainTextReader(std::string_view text) : text_(text) {}

    bool Next(std::string_view& token) {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return false;
        const size_t start = pos_;
        while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
        token = text_.substr(start, pos_ - start);
        return true;
    }
    bool NextNumber(int64_t& value) {
        std::string_view token;
        // Tokens over 12 characters are refused, which keeps the value far inside int64; a lone
        // "-" is refused as well.
        if (!Next(token) || token.size() > 12) return false;
        size_t i = 0;
        const bool negative = token[0] == '-';
        if (negative) ++i;
        if (i >= token.size()) return false;
        int64_t result = 0;
        for (; i < token.size(); ++i) {
            if (token[i] < '0' || token[i] > '9') return false;
            result = result * 10 + (token[i] - '0');
        }
        value = negative ? -result : result;
        return true;
    }
    bool NextWord(std::string_view& word) {
        // Words longer than kMarkovWordLength or holding a NUL are refused, since TextOf ends a
        // stored text at its first NUL.
        return Next(word) && word.size() <= static_cast<size_t>(kMarkovWordLength) &&
               word.find('\0') == std::string_view::npos;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f'; }
    std::string_view text_;
    size_t pos_ = 0;
};

// Negative values are closers, never counts, and values above 2^30 are taken as damage.
bool IsStoredCount(int64_t value) { return value >= 0 && value <= kLargestStoredCount; }

}  // namespace

std::vector<std::string> TokenizeMarkovText(std::string_view text, MarkovTokens kind, size_t maxEntries) {
    std::vector<std::string> tokens;
    ForEachToken(text, kind, maxEntries, [&](std::string_view token) { tokens.emplace_back(token); });
    return tokens;
}

// Uses the injected source when one is set, else the shared generator.
int MarkovBrain::Random() { return random_ ? random_->Next() : SharedRandom(); }

MarkovTextId MarkovBrain::InternText(std::string_view text) {
    // textByHash_ keeps only the first text seen with each hash; later texts that share that hash
    // are found in otherTexts_ by their full text.
    const uint32_t hash = HashName(text);
    const uint32_t found = textByHash_.Find(hash);
    if (found != MarkovIndex::kNone && TextOf(found) == text) return found;
    if (found != MarkovIndex::kNone) {
        const auto other = otherTexts_.find(std::string(text));
        if (other != otherTexts_.end()) return other->second;
    }
    const auto id = static_cast<MarkovTextId>(textOffsets_.size());
    textOffsets_.push_back(static_cast<uint32_t>(textArena_.size()));
    textArena_.append(text);
    // The NUL ends each text in the arena, so TextOf can build a view from the offset alone.
    textArena_.push_back('\0');
    textHashes_.push_back(hash);
    if (found == MarkovIndex::kNone) {
        textByHash_.Insert(hash, id);
    } else {
        otherTexts_.emplace(std::string(text), id);
    }
    return id;
}

std::string_view MarkovBrain::TextOf(MarkovTextId id) const {
    // An out-of-range id yields an empty view rather than reading outside the arena.
    if (id >= textOffsets_.size()) return {};
    return std::string_view(textArena_.data() + textOffsets_[id]);
}

uint32_t MarkovBrain::WordFor(MarkovTextId text) {
    // FindWordIndex is given only the hash, so two texts that share a hash share one word entry.
    const uint32_t hash = HashOf(text);
    const uint32_t found = FindWordIndex(hash);
    if (found != MarkovIndex::kNone) return found;
    const auto index = static_cast<uint32_t>(words_.size());
    words_.emplace_back();
    words_.back().text = text;
    wordIndex_.Insert(hash, index);
    return index;
}

uint32_t MarkovBrain::FindContext(uint32_t word, Direction direction, uint32_t keyHash) const {
    return contextIndex_.Find(ContextKey(word, direction, keyHash));
}

// Always adds; callers check FindContext first so each word, direction and key has at most one
// context.
uint32_t MarkovBrain::AddContext(uint32_t word, Direction direction, MarkovTextId key) {
    const auto index = static_cast<uint32_t>(contexts_.size());
    contexts_.emplace_back();
    contexts_.back().key = key;
    contextIndex_.Insert(ContextKey(word, direction, HashOf(key)), index);
    (direction == kForward ? words_[word].forward : words_[word].backward).push_back(index);
    return index;
}

bool MarkovBrain::AddSuccessor(uint32_t context, MarkovTextId text, int32_t count) {
    // successorIndex_ maps a context and text hash to the position in that context's list; a known
    // successor only gains count, and true is returned only when a new one is added.
    const uint64_t key = SuccessorKey(context, HashOf(text));
    std::vector<MarkovSuccessor>& successors = contexts_[context].successors;
    const uint32_t found = successorIndex_.Find(key);
    if (found != MarkovIndex::kNone) {
        successors[found].count += count;
        return false;
    }
    successorIndex_.Insert(key, static_cast<uint32_t>(successors.size()));
    successors.push_back(MarkovSuccessor{text, count});
    return true;
}

void MarkovBrain::CountTrigram(uint32_t word, Direction direction, MarkovTextId key, MarkovTextId successor) {
    uint32_t context = FindContext(word, direction, HashOf(key));
    if (context == MarkovIndex::kNone) context = AddContext(word, direction, key);
    // Raising the context's total, the successor's count and the word's direction total together
    // keeps, for learned data, each total equal to the sum of the counts under it, which
    // ChooseContext and ChooseSuccessor rely on.
    contexts_[context].total += 1;
    AddSuccessor(context, successor, 1);
    if (direction == kForward) {
        words_[word].forwardTotal += 1;
    } else {
        words_[word].backwardTotal += 1;
    }
}

// The last three entries learned; every entry from the third on completes a trigram that
// is counted forward from its first word and backward from its last.
struct MarkovBrain::TrigramWindow {
    MarkovTextId texts[3] = {};
    uint32_t words[3] = {};
    size_t seen = 0;

    // Shifts the window left before taking the new token, so texts[0] is always the oldest of the
    // last three.
    void Push(MarkovBrain& brain, std::string_view token) {
        texts[0] = texts[1];
        texts[1] = texts[2];
        words[0] = words[1];
        words[1] = words[2];
        texts[2] = brain.InternText(token);
        words[2] = brain.WordFor(texts[2]);
        if (++seen < 3) return;
        // For entries A, B and C: backward from C with key B counts A, and forward from A with key
        // B counts C.
        brain.CountTrigram(words[2], kBackward, texts[1], texts[0]);
        brain.CountTrigram(words[0], kForward, texts[1], texts[2]);
    }
};

void MarkovBrain::LearnTokens(const std::vector<std::string>& tokens) {
    // A fresh window per call, so the first two tokens of each call complete no trigram.
    TrigramWindow window;
    for (const std::string& token : tokens) window.Push(*this, token);
}

void MarkovBrain::learnText(std::string_view text) {
    // The window of the last three entries runs across line ends.
    TrigramWindow window;
    ForEachToken(text, MarkovTokens::SeedFile, 0, [&](std::string_view token) { window.Push(*this, token); });
}

bool MarkovBrain::learnFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened teaches nothing and returns false.
    if (!file) return false;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    learnText(text);
    return true;
}

void MarkovBrain::learnLine(std::string_view line) {
    // A chat line is cut to its first kMarkovLineEntries tokens before it is learned.
    const std::vector<std::string> tokens = TokenizeMarkovText(line, MarkovTokens::ChatLine, kMarkovLineEntries);
    // Remembered so pickKeyword has a fallback for a later line with no tokens.
    if (!tokens.empty()) firstEntry_ = tokens[0];
    LearnTokens(tokens);
}

std::string MarkovBrain::pickKeyword(std::string_view line) {
    const std::vector<std::string> tokens = TokenizeMarkovText(line, MarkovTokens::ChatLine, kMarkovLineEntries);
    if (tokens.empty()) return firstEntry_;
    firstEntry_ = tokens[0];
    size_t best = 0;
    int bestScore = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Token length plus 0 to 2 at random: "cat" scores 3 to 5 and "dogs" 4 to 6, so either may
        // win, and on a tie the earlier token stays since only a higher score replaces it.
        const int score = static_cast<int>(tokens[i].size()) + Random() % 3;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return tokens[best];
}

bool MarkovBrain::pickStartWord(std::string& word) {
    // Drawn before the empty check, so the random sequence advances even when there are no words.
    const int r = Random() % 100;
    if (words_.empty()) return false;
    const size_t count = words_.size();
    // r of 0 or 1 starts at index 0 and r of 50 at 49, wrapped by the word count; with more than
    // 99 words the scan can only start within the first 99.
    const size_t start = static_cast<size_t>(r > 0 ? r - 1 : 0) % count;
    for (size_t step = 0; step < count; ++step) {
        const MarkovWord& candidate = words_[(start + step) % count];
        // A start word must have been seen more than once in both directions; when none qualifies,
        // word is left unchanged and false returned.
        if (candidate.forwardTotal > 1 && candidate.backwardTotal > 1) {
            word = std::string(TextOf(candidate.text));
            return true;
        }
    }
    return false;
}

const MarkovContext* MarkovBrain::ChooseContext(uint32_t word, Direction direction) {
    const MarkovWord& entry = words_[word];
    const int32_t total = direction == kForward ? entry.forwardTotal : entry.backwardTotal;
    if (total <= 0) return nullptr;
    // r runs from 0 to total - 1 and the first context whose running sum reaches r is taken: with
    // totals 2 and 3, r of 0 to 2 picks the first and 3 or 4 the second.
    const int r = Random() % total;
    int64_t sum = 0;
    for (uint32_t context : direction == kForward ? entry.forward : entry.backward) {
        sum += contexts_[context].total;
        if (sum >= r) return &contexts_[context];
    }
    return nullptr;
}

MarkovTextId MarkovBrain::ChooseSuccessor(const MarkovContext& context) {
    if (context.total <= 0) return kNoMarkovText;
    // Picks as ChooseContext does, with each successor's count as its weight.
    const int r = Random() % context.total;
    int64_t sum = 0;
    for (const MarkovSuccessor& successor : context.successors) {
        sum += successor.count;
        if (sum < r) continue;
        // Never the same word three times in a row.
        if (successor.text == lastChosen_[0] && successor.text == lastChosen_[1]) continue;
        // lastChosen_ lasts across calls, so the no-triple rule also spans one reply into the
        // next; a skipped successor falls through to the next one in the list.
        lastChosen_[1] = lastChosen_[0];
        lastChosen_[0] = successor.text;
        return successor.text;
    }
    return kNoMarkovText;
}

// After forward from A with key B picked C, the walk continues from word B with key C, whose
// successors are what followed B C.
const MarkovContext* MarkovBrain::NextContext(MarkovTextId word, Direction direction, MarkovTextId key) const {
    const uint32_t index = FindWordIndex(HashOf(word));
    if (index == MarkovIndex::kNone) return nullptr;
    const uint32_t context = FindContext(index, direction, HashOf(key));
    return context == MarkovIndex::kNone ? nullptr : &contexts_[context];
}

// Extends text from a chosen forward context until a sentence end or the word limit (true)
// or a dead end (false).
bool MarkovBrain::ForwardWalk(std::string& text, const MarkovContext* context, MarkovTextId key, int& counted) {
    for (;;) {
        const MarkovTextId next = ChooseSuccessor(*context);
        if (next == kNoMarkovText) return false;
        const std::string_view nextText = TextOf(next);
        // A sentence end joins without a blank and ends the walk as a success.
        if (BeginsSentenceEnd(nextText)) {
            text += nextText;
            return true;
        }
        text += ' ';
        text += nextText;
        // counted is shared by both attempts in composeReply, so their walked words together stop
        // at 26.
        if (++counted > 25) return true;
        context = NextContext(key, kForward, next);
        key = next;
        if (!context) return false;
    }
}

std::string MarkovBrain::composeReply(const std::string& start) {
    std::string used = start;
    std::string text;
    int counted = 0;
    bool done = false;

    // First attempt: from the given word.
    uint32_t word = FindWordIndex(HashName(used));
    if (word != MarkovIndex::kNone) {
        if (const MarkovContext* context = ChooseContext(word, kForward)) {
            text = used;
            text += ' ';
            text += TextOf(context->key);
            done = ForwardWalk(text, context, context->key, counted);
        }
    }

    // Second attempt: from a random well-connected word; a dead end shows as "...".
    if (!done) {
        // The result is not checked: when no start word qualifies, used stays the keyword and the
        // lookup below repeats the first attempt's.
        pickStartWord(used);
        // Replaces whatever a failed first attempt built.
        text = used;
        word = FindWordIndex(HashName(used));
        const MarkovContext* context = word != MarkovIndex::kNone ? ChooseContext(word, kForward) : nullptr;
        if (!context) {
            text += "...";
        } else if (BeginsSentenceEnd(TextOf(context->key))) {
            text += TextOf(context->key);
        } else {
            text += ' ';
            text += TextOf(context->key);
            if (!ForwardWalk(text, context, context->key, counted)) text += "...";
        }
    }

    // Backward part: up to seven words that lead to the used word.
    std::vector<MarkovTextId> before;
    // used is the start word of whichever attempt produced text, so the backward part leads into
    // it.
    word = FindWordIndex(HashName(used));
    if (word != MarkovIndex::kNone) {
        const MarkovContext* context = ChooseContext(word, kBackward);
        if (context && !BeginsSentenceEnd(TextOf(context->key))) {
            MarkovTextId key = context->key;
            before.push_back(key);
            while (before.size() < 7) {
                const MarkovTextId next = ChooseSuccessor(*context);
                // Stops at a sentence end so the backward part never crosses into an earlier
                // sentence.
                if (next == kNoMarkovText || BeginsSentenceEnd(TextOf(next))) break;
                before.push_back(next);
                if (before.size() >= 7) break;
                context = NextContext(key, kBackward, next);
                key = next;
                if (!context) break;
            }
        }
    }

    std::string reply;
    // before holds the nearest word first, so it is read in reverse to put the words in sentence
    // order.
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        reply += TextOf(*it);
        reply += ' ';
    }
    reply += text;
    // Only a lowercase ASCII first letter is raised.
    if (!reply.empty() && reply[0] >= 'a' && reply[0] <= 'z') reply[0] = static_cast<char>(reply[0] - 'a' + 'A');
    // Cut to kMarkovReplyRoom - 1 characters, which may cut the last word.
    if (reply.size() > static_cast<size_t>(kMarkovReplyRoom - 1)) reply.resize(kMarkovReplyRoom - 1);
    return reply;
}

std::string MarkovBrain::reply(std::string_view line) {
    // The line is learned before the keyword is chosen, so its own trigrams can already be walked.
    learnLine(line);
    return composeReply(pickKeyword(line));
}

std::string MarkovBrain::brainText() const {
    std::string out;
    // Only a guess at the final size, so the text grows without repeated reallocation.
    out.reserve(textArena_.size() * 4 + contexts_.size() * 16 + successorIndex_.Count() * 12);
    char number[24];
    const auto appendNumber = [&](int32_t value) {
        // One byte of the buffer is kept free for the blank written after the number.
        char* end = std::to_chars(number, number + sizeof number - 1, value).ptr;
        *end++ = ' ';
        out.append(number, static_cast<size_t>(end - number));
    };
    const auto appendWord = [&](MarkovTextId text) {
        out += TextOf(text);
        out += ' ';
    };
    const auto appendContexts = [&](const std::vector<uint32_t>& list) {
        for (uint32_t index : list) {
            const MarkovContext& context = contexts_[index];
            appendNumber(context.total);
            appendWord(context.key);
            for (const MarkovSuccessor& successor : context.successors) {
                appendNumber(successor.count);
                appendWord(successor.text);
            }
            out += "-10\n";
        }
    };
    // Per word: forward total, backward total and text; then each forward context as total, key
    // and count-successor pairs closed by -10, then -20, the backward contexts in the same form,
    // and -25; -30 ends the file.
    for (const MarkovWord& word : words_) {
        appendNumber(word.forwardTotal);
        appendNumber(word.backwardTotal);
        appendWord(word.text);
        appendContexts(word.forward);
        out += "-20\n";
        appendContexts(word.backward);
        out += "-25\n";
    }
    out += "-30\n";
    return out;
}

bool MarkovBrain::saveBrain(const std::string& path) const { return WriteFileAtomically(path, brainText()); }

bool MarkovBrain::loadBrainText(std::string_view text) {
    // Starts from empty, so a load never mixes with what was learned before.
    Clear();
    BrainTextReader reader(text);
    for (;;) {
        int64_t forwardTotal = 0;
        int64_t backwardTotal = 0;
        std::string_view wordText;
        if (!reader.NextNumber(forwardTotal)) return false;
        // Only the -30 closer returns true; on any false return the entries read before it stay
        // loaded.
        if (forwardTotal == -30) return true;
        if (!IsStoredCount(forwardTotal) || !reader.NextNumber(backwardTotal) || !IsStoredCount(backwardTotal) ||
            !reader.NextWord(wordText)) {
            return false;
        }
        // A word stored twice (only in a damaged file) keeps its first entry; the second is read
        // and dropped.
        const MarkovTextId wordId = InternText(wordText);
        // Interning happens before the check, so even a dropped entry's text stays in the arena.
        const bool duplicate = FindWordIndex(HashOf(wordId)) != MarkovIndex::kNone;
        uint32_t word = MarkovIndex::kNone;
        if (!duplicate) {
            word = WordFor(wordId);
            words_[word].forwardTotal = static_cast<int32_t>(forwardTotal);
            words_[word].backwardTotal = static_cast<int32_t>(backwardTotal);
        }
        for (Direction direction : {kForward, kBackward}) {
            const int64_t end = direction == kForward ? -20 : -25;
            for (;;) {
                int64_t total = 0;
                std::string_view keyText;
                if (!reader.NextNumber(total)) return false;
                if (total == end) break;
                if (!IsStoredCount(total) || !reader.NextWord(keyText)) return false;
                const MarkovTextId key = InternText(keyText);
                uint32_t context = MarkovIndex::kNone;
                // A context already present for this word and key is also skipped, keeping its
                // first stored total.
                if (!duplicate && FindContext(word, direction, HashOf(key)) == MarkovIndex::kNone) {
                    context = AddContext(word, direction, key);
                    contexts_[context].total = static_cast<int32_t>(total);
                }
                for (;;) {
                    int64_t count = 0;
                    std::string_view successorText;
                    if (!reader.NextNumber(count)) return false;
                    if (count == -10) break;
                    if (!IsStoredCount(count) || !reader.NextWord(successorText)) return false;
                    const MarkovTextId successor = InternText(successorText);
                    // Entries of a skipped context are still read, so the reader stays in step
                    // with the file.
                    if (context == MarkovIndex::kNone) continue;
                    const uint64_t successorKey = SuccessorKey(context, HashOf(successor));
                    // A successor already listed under this context keeps its first count.
                    if (successorIndex_.Find(successorKey) != MarkovIndex::kNone) continue;
                    AddSuccessor(context, successor, static_cast<int32_t>(count));
                }
            }
        }
    }
}

bool MarkovBrain::loadBrain(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Still returns true, so the caller keeps the part read before the damage instead of falling
    // back to the seed text.
    if (!loadBrainText(text)) {
        DebugPrintLine("MarkovBrain: %s is damaged or cut short; kept the %zu words read before the damage",
                       path.c_str(), words_.size());
    }
    return true;
}

// The random source, lastChosen_ and firstEntry_ are left as they are.
void MarkovBrain::Clear() {
    textArena_.clear();
    textOffsets_.clear();
    textHashes_.clear();
    textByHash_.Clear();
    otherTexts_.clear();
    words_.clear();
    wordIndex_.Clear();
    contexts_.clear();
    contextIndex_.Clear();
    successorIndex_.Clear();
}

// An estimate from capacities: element sizes for the tables, 4 bytes per stored index and a fixed
// 16 extra per otherTexts_ entry.
size_t MarkovBrain::MemoryBytes() const {
    size_t bytes = textArena_.capacity() + textOffsets_.capacity() * 4 + textHashes_.capacity() * 4;
    bytes += textByHash_.MemoryBytes() + wordIndex_.MemoryBytes() + contextIndex_.MemoryBytes() +
             successorIndex_.MemoryBytes();
    bytes += words_.capacity() * sizeof(MarkovWord);
    for (const MarkovWord& word : words_) bytes += (word.forward.capacity() + word.backward.capacity()) * 4;
    bytes += contexts_.capacity() * sizeof(MarkovContext);
    for (const MarkovContext& context : contexts_) bytes += context.successors.capacity() * sizeof(MarkovSuccessor);
    for (const auto& entry : otherTexts_) bytes += sizeof(entry) + entry.first.capacity() + 16;
    return bytes;
}

const MarkovWord* MarkovBrain::FindWord(std::string_view text) const {
    // Looks the text up by hash directly, without interning it, so a query never adds to the
    // brain.
    const uint32_t index = FindWordIndex(HashName(text));
    return index == MarkovIndex::kNone ? nullptr : &words_[index];
}

const MarkovContext* MarkovBrain::FindForwardContext(std::string_view word, std::string_view key) const {
    const uint32_t index = FindWordIndex(HashName(word));
    if (index == MarkovIndex::kNone) return nullptr;
    const uint32_t context = FindContext(index, kForward, HashName(key));
    return context == MarkovIndex::kNone ? nullptr : &contexts_[context];
}

const MarkovContext* MarkovBrain::FindBackwardContext(std::string_view word, std::string_view key) const {
    const uint32_t index = FindWordIndex(HashName(word));
    if (index == MarkovIndex::kNone) return nullptr;
    const uint32_t context = FindContext(index, kBackward, HashName(key));
    return context == MarkovIndex::kNone ? nullptr : &contexts_[context];
}

std::string MarkovBrainFileName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "markov-brain%d.dat", number);
    return name;
}

std::string MarkovSeedFileName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "markov-data%d.dat", number);
    return name;
}

std::string LoadOrBuildBrain(MarkovBrain& brain, const std::string& brainPath, const std::string& seedPath) {
    // A brain file holding words is used as it is; an empty or missing one falls back to the seed
    // text.
    if (brain.loadBrain(brainPath)) {
        if (brain.WordCount() > 0)
            return "MarkovBrain: loaded " + std::to_string(brain.WordCount()) + " words from " + brainPath;
        DebugPrintLine("MarkovBrain: %s holds no words; learning the seed text instead", brainPath.c_str());
    }
    // Discards anything an empty or damaged load left in the tables before the seed text is
    // learned.
    brain.Clear();
    if (brain.learnFile(seedPath)) {
        return "MarkovBrain: learned " + std::to_string(brain.WordCount()) + " words from " + seedPath;
    }
    // The returned line says which source was used, or that neither file could be read.
    return "MarkovBrain: neither " + brainPath + " nor " + seedPath + " could be read; starting with an empty brain";
}

bool DododuzHears(float x, float y) { return WithinRadius(400.0f, x, y, 1800.0f, 1650.0f); }
