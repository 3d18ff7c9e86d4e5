/*
 * Counts three-token windows from chat lines and seed text and prints the counts as brain-file
 * text. For each window, the last token's backward list records the first token under the middle
 * token's key. The first token's forward list records the last token under that same key. Words,
 * contexts and successors stay in first-seen order, and Text() prints them in that order.
 */
#pragma once
// The brain as plain lists walked from the front, comparing name hashes: the straightforward
// structure whose brain file the indexed brain must reproduce byte for byte.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/hash_name.h"
#include "server/markov_brain.h"

class ListBrain {
public:
    void LearnLine(std::string_view line) {
        Learn(TokenizeMarkovText(line, MarkovTokens::ChatLine, kMarkovLineEntries));
    }
    void LearnSeed(std::string_view text) { Learn(TokenizeMarkovText(text, MarkovTokens::SeedFile, 0)); }

    std::string Text() const {
        std::string out;
        char number[32];
        // Each context prints as its total, its key, then a count and text for each successor,
        // closed by -10; key b seen once with successor c gives "1 b 1 c -10".
        const auto contexts = [&](const std::vector<Context>& list) {
            for (const Context& context : list) {
                std::snprintf(number, sizeof number, "%d ", context.total);
                out += number + context.key + " ";
                for (const Successor& successor : context.successors) {
                    std::snprintf(number, sizeof number, "%d ", successor.count);
                    out += number + successor.text + " ";
                }
                out += "-10\n";
            }
        };
        // A word prints as its forward total, backward total, text, forward contexts, -20,
        // backward contexts, then -25; after all words, -30 ends the text.
        for (const Word& word : words_) {
            std::snprintf(number, sizeof number, "%d %d ", word.forwardTotal, word.backwardTotal);
            out += number + word.text + " ";
            contexts(word.forward);
            out += "-20\n";
            contexts(word.backward);
            out += "-25\n";
        }
        out += "-30\n";
        return out;
    }

private:
    struct Successor {
        std::string text;
        int count = 0;
    };
    struct Context {
        std::string key;
        int total = 0;
        std::vector<Successor> successors;
    };
    struct Word {
        std::string text;
        std::vector<Context> forward;
        int forwardTotal = 0;
        std::vector<Context> backward;
        int backwardTotal = 0;
    };

    Word& FindOrAdd(const std::string& text) {
        for (Word& word : words_) {
            // Matching is by hash, so a text whose hash equals an earlier word's hash counts under
            // that word and keeps the earlier spelling.
            if (HashName(word.text) == HashName(text)) return word;
        }
        words_.push_back(Word{text, {}, 0, {}, 0});
        return words_.back();
    }
    static void Add(std::vector<Context>& list, const std::string& key, const std::string& successor) {
        Context* context = nullptr;
        for (Context& candidate : list) {
            if (HashName(candidate.key) == HashName(key)) {
                context = &candidate;
                break;
            }
        }
        if (!context) {
            list.push_back(Context{key, 0, {}});
            context = &list.back();
        }
        // The total grows on every call, so it equals the sum of the context's successor counts.
        context->total += 1;
        for (Successor& candidate : context->successors) {
            if (HashName(candidate.text) == HashName(successor)) {
                candidate.count += 1;
                return;
            }
        }
        context->successors.push_back(Successor{successor, 1});
    }
    void Learn(const std::vector<std::string>& tokens) {
        for (size_t i = 0; i < tokens.size(); ++i) {
            // Every token gets a word, so the first two tokens of a sequence appear even with zero
            // totals. Because of this, the lookups below always find existing entries and never
            // grow words_, so last stays valid while first is fetched.
            FindOrAdd(tokens[i]);
            if (i < 2) continue;
            Word& last = FindOrAdd(tokens[i]);
            // For tokens a b c at i = 2, c's backward list gets key b with successor a, and a's
            // forward list gets key b with successor c.
            Add(last.backward, tokens[i - 1], tokens[i - 2]);
            last.backwardTotal += 1;
            Word& first = FindOrAdd(tokens[i - 2]);
            Add(first.forward, tokens[i - 1], tokens[i]);
            first.forwardTotal += 1;
        }
    }

    std::vector<Word> words_;
};
