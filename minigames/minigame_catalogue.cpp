/*
 * Maps the kind names to games. Each row pairs a name with a factory function, FindMinigame()
 * searches the rows, and CreateMinigame() makes the game from the setup after sanitising it.
 */
#include "minigames/minigame_catalogue.h"

#include "minigames/altitude_game.h"
#include "minigames/bounce_game.h"
#include "minigames/concentration_game.h"
#include "minigames/gem_drop_game.h"
#include "minigames/pinball_game.h"
#include "minigames/shooter_game.h"
#include "minigames/snake_game.h"
#include "minigames/squarefall_game.h"

namespace {
// One instantiation for each game type gives all the rows the same MinigameMaker signature.
template <typename Game>
std::unique_ptr<Minigame> Make(const MinigameSetup& setup, MinigameServices& services) {
    return std::make_unique<Game>(setup, services);
}

constexpr MinigameEntry kMinigames[] = {
    {"squarefall", &Make<SquareFallGame>},
    {"concentration", &Make<ConcentrationGame>},
    {"snake", &Make<SnakeGame>},
    {"altitude", &Make<AltitudeGame>},
    {"gemdrop", &Make<GemDropGame>},
    {"pinball", &Make<PinballGame>},
    {"bounce", &Make<BounceGame>},
    {"shooter", &Make<ShooterGame>},
};
}  // namespace

const MinigameEntry* FindMinigame(std::string_view kindName) {
    // A linear scan in row order where the first match wins, so a duplicated name would hide any
    // later row with it.
    for (const MinigameEntry& entry : kMinigames) {
        if (kindName == entry.kindName) return &entry;
    }
    return nullptr;
}

std::unique_ptr<Minigame> CreateMinigame(std::string_view kindName, const MinigameSetup& setup,
                                         MinigameServices& services) {
    const MinigameEntry* entry = FindMinigame(kindName);
    // The setup is sanitised only here, so a game constructed directly gets its setup as given.
    return entry ? entry->make(SanitisedSetup(setup), services) : nullptr;
}
