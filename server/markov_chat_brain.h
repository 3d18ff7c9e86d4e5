#pragma once
// Dododuz's brain as the server core drives it: made at server start from the brain file
// ("markov-brain0.dat"), else the seed text ("markov-data0.dat"), else empty; answers the
// cleaned chat lines said near Dododuz; saved by the core every 600 s and at shutdown.
// A save formats and writes the file (a third of a second and more for a large brain) on a
// thread of its own, reading the brain as it is: until it is done, lines heard are answered
// but learnt only afterwards, so nothing changes the tables the save reads.

#include <future>
#include <string>
#include <vector>

#include "server/markov_brain.h"
#include "server/server_services.h"

class MarkovChatBrain : public ChatBrain {
public:
    // Loads or builds the brain from the files in folder (the working directory by default).
    explicit MarkovChatBrain(const std::string& folder = "", CRandom* random = nullptr);
    // Waits for the save under way.
    ~MarkovChatBrain() override;

    Text LearnAndReply(const char* cleanedLine) override;
    // Starts writing the brain to path; false when the last save failed (that one is logged;
    // this one goes ahead).
    bool Save(const char* path) override;
    // Waits until the save under way, if any, is on disk, and learns the lines held back
    // meanwhile; false when the save failed.
    bool Flush();

    // The brain itself; only while no save is under way (after Flush).
    MarkovBrain& Brain() { return brain_; }

private:
    // Whether a save is still reading the brain.
    bool Saving() const;
    // After a save: the result, and the lines heard meanwhile learnt.
    bool FinishSave();

    MarkovBrain brain_;
    std::future<bool> writing_;
    std::string writingPath_;
    std::vector<std::string> heldBack_;  // lines heard while a save reads the brain
};
