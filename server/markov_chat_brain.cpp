/*
 * Drives a MarkovBrain for the server: the constructor loads or builds it and logs the outcome,
 * LearnAndReply answers chat lines, and Save hands saveBrain to an async task. While writing_
 * holds an unfinished save, lines are only answered and queued in heldBack_; FinishSave takes the
 * save's result and then learns the queue, so the tables never change under the writer.
 */
#include "server/markov_chat_brain.h"

#include <chrono>
#include <system_error>

#include "base/debug_output.h"

MarkovChatBrain::MarkovChatBrain(const std::string& folder, CRandom* random) : brain_(random) {
    const std::string line = LoadOrBuildBrain(brain_, folder + MarkovBrainFileName(0), folder + MarkovSeedFileName(0));
    DebugPrintLine("%s", line.c_str());
}

Text MarkovChatBrain::LearnAndReply(const char* cleanedLine) {
    const char* line = cleanedLine ? cleanedLine : "";
    // A save that has ended is collected first, so its held-back lines are learnt before this one
    // and lines stay learnt in the order heard.
    if (writing_.valid() && !Saving()) FinishSave();
    if (!writing_.valid()) return Text(brain_.reply(line).c_str());
    // The save reads the tables: answer from them as they are, learn the line afterwards.
    heldBack_.emplace_back(line);
    return Text(brain_.composeReply(brain_.pickKeyword(line)).c_str());
}

MarkovChatBrain::~MarkovChatBrain() { Flush(); }

bool MarkovChatBrain::Saving() const {
    // A zero wait only polls the future and never blocks the chat.
    return writing_.valid() && writing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool MarkovChatBrain::FinishSave() {
    if (!writing_.valid()) return true;
    // get() blocks until the write ends and leaves writing_ invalid, so later lines are learnt at
    // once again.
    const bool saved = writing_.get();
    if (!saved) DebugPrintLine("MarkovBrain: could not write %s; trying again at the next save", writingPath_.c_str());
    for (const std::string& line : heldBack_) brain_.learnLine(line);
    heldBack_.clear();
    return saved;
}

bool MarkovChatBrain::Flush() { return FinishSave(); }

bool MarkovChatBrain::Save(const char* path) {
    const bool lastSaved = FinishSave();
    writingPath_ = path ? path : "";
    try {
        // The lambda holds its own copy of the path, so the next Save changing writingPath_ cannot
        // alter the file this task writes.
        writing_ = std::async(std::launch::async, [brain = &brain_, file = writingPath_] { return brain->saveBrain(file); });
    } catch (const std::system_error&) {
        // No thread to be had: write here and now.
        std::promise<bool> done;
        // Wrapping the result in a ready future lets FinishSave and Saving treat it like a
        // threaded save.
        done.set_value(brain_.saveBrain(writingPath_));
        writing_ = done.get_future();
    }
    return lastSaved;
}
