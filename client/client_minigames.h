#pragma once
// The client's side of the minigames: it runs the current game for ClientGame (which routes
// frames and input to it while one runs), starts a flag's game for the own pet, sends
// "miniGameStart" and "miniGameStop", and gives the games the client's drawing, sounds, chat
// history and pointer.

#include "client/client_pet.h"
#include "minigames/minigame_runner.h"

class ClientGame;
struct MinigameFlag;

class ClientMinigames final : public MinigameServices, public MinigameEvents {
public:
    explicit ClientMinigames(ClientGame& game);

    // Whether the flag's kind names a game (only then is "Play Minigame" offered).
    static bool HasGame(const MinigameFlag& flag);
    // Starts the flag's game for the own pet where it stands; false when nothing started.
    bool startAt(const MinigameFlag& flag);

    MinigameRunner& runner() { return runner_; }
    bool running() const { return runner_.running(); }
    // Ends a running game without a stop: leaving the world, a lost connection, a pet too old.
    void abandon();

    DrawContext& context() override;
    void playSound(const char* fileName) override;
    void emitParticles(ParticleBurst burst, float x, float y, int count, int c1, int c2, int c3, int c4) override;
    void advanceParticles(ParticleBurst burst, float step) override;
    const ChatLog& chatLog() const override;
    void setPointerVisible(bool visible) override;
    void drawPet(const MinigamePet& pet, int walkFrame, float x, float y, int facing, float scale) override;
    void minigameStarted(float x, float y) override;
    void minigameStopped(int32_t result, float x, float y) override;

private:
    ClientGame& game_;
    MinigameRunner runner_;
    ClientPet drawnPet_;  // the playing pet as the renderer takes it
};
