// Dododuz's brain at scale: learns a little over a million words of chat-like text (a Zipf
// distribution over 30000 made-up words, sentences of 3 to 18 words), then answers lines.
// Reports the brain's memory per learned word and the time per reply, which must stay far
// below the server's 25 ms frame.
//
//   build-brain/bin/brain_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/c_random.h"
#include "server/markov_brain.h"
#include "server/markov_chat_brain.h"

namespace {

constexpr int kVocabulary = 30000;
constexpr size_t kWordsToLearn = 1'050'000;

std::vector<std::string> MakeVocabulary() {
    static const char* const kSyllables[] = {"ba", "ko",  "ri", "na", "to", "pe", "lu", "mi", "da", "zo",
                                             "fe", "shi", "wa", "gu", "po", "ne", "li", "sa", "vo", "ku"};
    std::vector<std::string> words;
    std::mt19937 random(11);
    for (int i = 0; i < kVocabulary; ++i) {
        std::string word;
        const int syllables = 1 + static_cast<int>(random() % 4);
        for (int s = 0; s < syllables; ++s) word += kSyllables[random() % 20];
        words.push_back(word + std::to_string(i % 97));
    }
    return words;
}

// Lines of text with about kWordsToLearn words, as players would type them.
std::vector<std::string> MakeLines() {
    const std::vector<std::string> vocabulary = MakeVocabulary();
    std::vector<double> cumulative(kVocabulary);
    double sum = 0.0;
    for (int i = 0; i < kVocabulary; ++i) cumulative[i] = (sum += 1.0 / std::pow(i + 1.0, 1.05));
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> uniform(0.0, sum);
    std::vector<std::string> lines;
    size_t words = 0;
    static const char* const kEnds[] = {".", "!", "?", "..."};
    while (words < kWordsToLearn) {
        std::string line;
        const int length = 3 + static_cast<int>(random() % 16);
        for (int k = 0; k < length; ++k) {
            const size_t index =
                std::lower_bound(cumulative.begin(), cumulative.end(), uniform(random)) - cumulative.begin();
            if (!line.empty()) line += ' ';
            line += vocabulary[std::min<size_t>(index, kVocabulary - 1)];
        }
        line += kEnds[random() % 4];
        words += static_cast<size_t>(length) + 1;
        lines.push_back(std::move(line));
    }
    return lines;
}

struct LearnedBrain {
    CRandom random{1};
    MarkovBrain brain{&random};
    std::vector<std::string> lines;
    size_t words = 0;
    double learnSeconds = 0.0;
};

LearnedBrain& Learned() {
    static const std::unique_ptr<LearnedBrain> learned = [] {
        auto result = std::make_unique<LearnedBrain>();
        result->lines = MakeLines();
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& line : result->lines) {
            result->brain.learnLine(line);
            result->words += TokenizeMarkovText(line, MarkovTokens::ChatLine, kMarkovLineEntries).size();
        }
        result->learnSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    }();
    return *learned;
}

// Learning a million words (measured once; the counters describe the resulting brain).
void BM_LearnMillionWords(benchmark::State& state) {
    LearnedBrain& learned = Learned();
    for (auto _ : state) benchmark::DoNotOptimize(learned.brain.WordCount());
    const MarkovBrain& brain = learned.brain;
    state.counters["learned_words"] = static_cast<double>(learned.words);
    state.counters["distinct_words"] = static_cast<double>(brain.WordCount());
    state.counters["contexts"] = static_cast<double>(brain.ContextCount());
    state.counters["successors"] = static_cast<double>(brain.SuccessorCount());
    state.counters["bytes_per_learned_word"] = static_cast<double>(brain.MemoryBytes()) / learned.words;
    state.counters["brain_MB"] = static_cast<double>(brain.MemoryBytes()) / (1024.0 * 1024.0);
    state.counters["learn_ns_per_word"] = learned.learnSeconds * 1e9 / learned.words;
}
BENCHMARK(BM_LearnMillionWords)->Iterations(1)->Unit(benchmark::kMillisecond);

// One chat line near Dododuz: learn it, pick the keyword, compose the reply.
void BM_ReplyToLine(benchmark::State& state) {
    LearnedBrain& learned = Learned();
    size_t next = 0;
    size_t characters = 0;
    for (auto _ : state) {
        const std::string& line = learned.lines[(next * 7919) % learned.lines.size()];
        const std::string reply = learned.brain.reply(line);
        characters += reply.size();
        benchmark::DoNotOptimize(reply.data());
        ++next;
    }
    state.counters["reply_chars"] = benchmark::Counter(static_cast<double>(characters) / std::max<size_t>(next, 1));
}
BENCHMARK(BM_ReplyToLine)->Unit(benchmark::kMicrosecond);

// Composing only, from a word the player used.
void BM_ComposeReply(benchmark::State& state) {
    LearnedBrain& learned = Learned();
    size_t next = 0;
    for (auto _ : state) {
        const std::string& line = learned.lines[(next * 104729) % learned.lines.size()];
        benchmark::DoNotOptimize(learned.brain.composeReply(learned.brain.pickKeyword(line)).data());
        ++next;
    }
}
BENCHMARK(BM_ComposeReply)->Unit(benchmark::kMicrosecond);

// Saving and reading back the whole brain file (the 600-second save).
void BM_BrainFileText(benchmark::State& state) {
    LearnedBrain& learned = Learned();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = learned.brain.brainText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BrainFileText)->Iterations(3)->Unit(benchmark::kMillisecond);

// The 600-second save as the server's tick sees it: Save copies the brain on the calling
// thread and leaves formatting and writing to its own thread. stall_ms is what the tick
// waits; written_ms is the whole save, file on disk (the tick used to wait for all of it).
void BM_BrainSaveStall(benchmark::State& state) {
    MarkovChatBrain chat("/nonexistent-folder/");
    chat.Brain() = Learned().brain;
    const std::string path = std::filesystem::temp_directory_path() / "wenlow-brain-bench.dat";
    double stall = 0.0, written = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        chat.Save(path.c_str());
        const auto started = std::chrono::steady_clock::now();
        chat.Flush();
        const auto done = std::chrono::steady_clock::now();
        stall = std::max(stall, std::chrono::duration<double, std::milli>(started - start).count());
        written = std::max(written, std::chrono::duration<double, std::milli>(done - start).count());
    }
    std::filesystem::remove(path);
    state.counters["stall_ms"] = stall;
    state.counters["written_ms"] = written;
}
BENCHMARK(BM_BrainSaveStall)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LoadBrainText(benchmark::State& state) {
    const std::string text = Learned().brain.brainText();
    for (auto _ : state) {
        MarkovBrain brain;
        brain.loadBrainText(text);
        benchmark::DoNotOptimize(brain.WordCount());
    }
}
BENCHMARK(BM_LoadBrainText)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
