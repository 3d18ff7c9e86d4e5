#pragma once
// Dododuz's brain as the server core drives it: made at server start from the brain file
// ("markov-brain0.dat"), else the seed text ("markov-data0.dat"), else empty; answers the
// cleaned chat lines said near Dododuz; saved by the core every 600 s and at shutdown.

#include <string>

#include "server/markov_brain.h"
#include "server/server_services.h"

class MarkovChatBrain : public ChatBrain {
public:
    // Loads or builds the brain from the files in folder (the working directory by default).
    explicit MarkovChatBrain(const std::string& folder = "", CRandom* random = nullptr);

    Text LearnAndReply(const char* cleanedLine) override;
    bool Save(const char* path) override;

    MarkovBrain& Brain() { return brain_; }

private:
    MarkovBrain brain_;
};
