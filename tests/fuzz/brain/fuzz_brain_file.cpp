// Random bytes as a brain file: whatever loads must write back as a file that loads to the
// same brain, and the brain must answer within its room.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/c_random.h"
#include "base/debug_output.h"
#include "server/markov_brain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CRandom random(static_cast<uint32_t>(size));
    MarkovBrain brain(&random);
    brain.loadBrainText(text);
    const std::string saved = brain.brainText();

    MarkovBrain again;
    if (!again.loadBrainText(saved) || again.brainText() != saved) std::abort();

    const std::string reply = brain.reply(text.substr(0, 200));
    if (reply.empty() || reply.size() >= static_cast<size_t>(kMarkovReplyRoom)) std::abort();
    // Random bytes as a seed text as well.
    MarkovBrain seeded(&random);
    seeded.learnText(text);
    if (seeded.composeReply(seeded.pickKeyword(text.substr(0, 100))).size() >= static_cast<size_t>(kMarkovReplyRoom)) {
        std::abort();
    }
    return 0;
}
