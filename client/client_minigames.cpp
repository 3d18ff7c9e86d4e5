/*
 * Bridges the minigame runner to the client. It fills the runner's setup from the own pet and
 * passes drawing, sound, particle and pointer requests on to ClientGame. It also turns the
 * runner's start and stop events into messages to the server. The runner is built with this object
 * as both its services and its events.
 */
#include "client/client_minigames.h"

#include "client/client_game.h"
#include "engine/draw_context.h"
#include "engine/particle_emitter.h"
#include "minigames/minigame_catalogue.h"
#include "model/minigame_flag.h"
#include "protocol/minigame_messages.h"

ClientMinigames::ClientMinigames(ClientGame& game) : game_(game), runner_(*this, *this) {}

bool ClientMinigames::HasGame(const MinigameFlag& flag) {
    // A store flag never offers a game, even when its kind names one.
    return !flag.IsStore() && FindMinigame(flag.kindName_) != nullptr;
}

bool ClientMinigames::startAt(const MinigameFlag& flag) {
    const ClientPet* own = game_.session().OwnPet();
    // Without an own pet in the session, or for a flag without a game, the runner is never asked
    // to start.
    if (!own || !HasGame(flag)) return false;
    MinigameSetup setup;
    setup.level = flag.level_;
    setup.pet.design = own->design;
    setup.pet.red = own->red;
    setup.pet.green = own->green;
    setup.pet.blue = own->blue;
    setup.pet.quality1 = own->quality1;
    setup.pet.quality2 = own->quality2;
    setup.pet.quality3 = own->quality3;
    // The seed is the current clock reading, so games started at different times get different
    // seeds.
    setup.seed = game_.clock().Now();
    return runner_.start(flag.kindName_, setup, own->x, own->y);
}

void ClientMinigames::abandon() {
    // Nothing happens when no game runs, so held input is kept then.
    if (!runner_.running()) return;
    runner_.abandon();
    game_.clearHeldInput();
}

void ClientMinigames::advanceParticles(ParticleBurst burst, float step) {
    // Any burst other than Sparks goes to the glow emitter; a null emitter is skipped.
    ParticleEmitter* emitter = burst == ParticleBurst::Sparks ? game_.sparkEmitter() : game_.glowEmitter();
    if (emitter) emitter->Update(step);
}

DrawContext& ClientMinigames::context() { return game_.context(); }
void ClientMinigames::playSound(const char* fileName) { game_.playSound(fileName); }

void ClientMinigames::emitParticles(ParticleBurst burst, float x, float y, int count, int c1, int c2, int c3,
                                    int c4) {
    ParticleEmitter* emitter = burst == ParticleBurst::Sparks ? game_.sparkEmitter() : game_.glowEmitter();
    if (!emitter) return;
    emitter->SetPosition(x, y);
    emitter->Emit(count, c1, c2, c3, c4);
}
const ChatLog& ClientMinigames::chatLog() const { return game_.chatLog(); }

void ClientMinigames::drawPet(const MinigamePet& pet, int walkFrame, float x, float y, int facing, float scale) {
    // Only the design and colours are copied into the reused pet; its other fields keep whatever
    // they held before.
    drawnPet_.design = pet.design;
    drawnPet_.red = pet.red;
    drawnPet_.green = pet.green;
    drawnPet_.blue = pet.blue;
    game_.petRenderer().drawPet(drawnPet_, walkFrame, x, y, facing, scale);
}

void ClientMinigames::setPointerVisible(bool visible) {
    if (visible) {
        // The same 30, 30 offsets that ClientGame starts with.
        game_.setCursor("dat\\mouse.png", 30, 30);
    } else {
        game_.hideCursor();
    }
}

// Keys held when a game starts or ends belong to the game: the pet does not walk on with them.
void ClientMinigames::minigameStarted(float x, float y) {
    game_.clearHeldInput();
    MiniGameStartMessage start;
    start.x = x;
    start.y = y;
    game_.connection().send(start);
}

void ClientMinigames::minigameStopped(int32_t result, float x, float y) {
    game_.clearHeldInput();
    MiniGameStopMessage stop;
    stop.result = result;
    stop.x = x;
    stop.y = y;
    // The runner's result goes to the server unchanged, with the place where the game stopped.
    game_.connection().send(stop);
}
