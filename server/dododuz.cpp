/*
 * Builds Dododuz's looks from defaults plus the design in dododuzPet.dat. Lines spoken near it go
 * to the chat brain, and the reply is broadcast to the whole world. PeriodicWork writes the brain
 * to markov-brain0.dat on a timer.
 */
#include "server/dododuz.h"

#include <cstdio>
#include <string>

#include "base/debug_output.h"
#include "base/geometry.h"
#include "base/text_helpers.h"
#include "base/word_filter.h"
#include "model/design_text.h"
#include "server/server_context.h"

namespace {
constexpr int32_t kHeardLineLimit = 200;
constexpr int32_t kBrainSaveSeconds = 600;
}  // namespace

DododuzArea::DododuzArea(ServerContext& context, std::unique_ptr<ChatBrain> brain)
    : ctx_(context), brain_(std::move(brain)) {
    ClearFarmPet(pet_);
    pet_.age_ = 0.0f;
    pet_.lifespan_ = 30.0f;
    pet_.red_ = pet_.green_ = pet_.blue_ = 128;
    pet_.pattern_ = 0;
    const std::string path = ctx_.DataPath("dododuzPet.dat");
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        // A failed read is only logged; a missing file leaves the default looks.
        if (!ReadDesignText(file, pet_.design_, kFileVersion, true)) {
            DebugPrintLine("FLXServer: dododuzPet.dat could not be read whole");
        }
        std::fclose(file);
    }
}

void DododuzArea::Hear(const ServerPlayer& speaker, const char* line) {
    if (!brain_ || !WithinRadius(400.0f, speaker.x_, speaker.y_, kDododuzX, kDododuzY)) return;
    char cleaned[kHeardLineLimit + 8];
    // The line is cut to fit the buffer and word-filtered before the brain learns it.
    CopyBounded(line, sizeof cleaned, cleaned, sizeof cleaned);
    FilterWords(cleaned, 0);
    const Text reply = brain_->LearnAndReply(cleaned);
    std::string text = "Dododuz says, ";
    text += reply.CStr();
    // The reply goes to everyone in the world, not just those nearby, trimmed to 3900 characters.
    ctx_.SendToList(ctx_.World(), Encode(CchatMessage{ToInt(ChatChannel::Spoken), text.substr(0, 3900)}));
}

void DododuzArea::PeriodicWork() {
    if (!saveTimer_.Expired(ctx_.Now())) return;
    // Re-arming before saving spaces the writes 600 s apart.
    saveTimer_.Arm(kBrainSaveSeconds, ctx_.Now());
    SaveBrain();
}

void DododuzArea::SaveBrain() {
    if (brain_) brain_->Save(ctx_.DataPath("markov-brain0.dat").c_str());
}
