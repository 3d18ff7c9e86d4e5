#pragma once
// The intro, play and game-over phases most games share. A game steps them at the start of
// every update: the intro runs 100 frames, then play goes on until the game's own rules end
// it (endPlay), then the game-over display runs its frames and the game sets its result.

class CommonPhases {
public:
    enum Phase { kIntro = 0, kPlaying = 1, kGameOver = 2 };
    static constexpr int kIntroFrames = 100;
    static constexpr int kGameOverFrames = 100;

    enum class Step {
        Continue,      // the frame goes on in the current phase
        PlayBegins,    // the intro just ended: the game sets its play countdown
        GameOverEnds,  // the game-over display just ended: the game sets its result
    };

    Step step() {
        if (--countdown > 0) return Step::Continue;
        if (phase == kIntro) {
            phase = kPlaying;
            return Step::PlayBegins;
        }
        return phase == kGameOver ? Step::GameOverEnds : Step::Continue;
    }

    void endPlay(int frames = kGameOverFrames) {
        phase = kGameOver;
        countdown = frames;
    }

    bool playing() const { return phase == kPlaying; }
    bool over() const { return phase == kGameOver; }

    int phase = kIntro;
    int countdown = kIntroFrames;
};
