#include "server/markov_chat_brain.h"

#include "base/debug_output.h"

MarkovChatBrain::MarkovChatBrain(const std::string& folder, CRandom* random) : brain_(random) {
    const std::string line = LoadOrBuildBrain(brain_, folder + MarkovBrainFileName(0), folder + MarkovSeedFileName(0));
    DebugPrintLine("%s", line.c_str());
}

Text MarkovChatBrain::LearnAndReply(const char* cleanedLine) {
    return Text(brain_.reply(cleanedLine ? cleanedLine : "").c_str());
}

bool MarkovChatBrain::Save(const char* path) {
    if (brain_.saveBrain(path)) return true;
    DebugPrintLine("MarkovBrain: could not write %s; trying again at the next save", path);
    return false;
}
