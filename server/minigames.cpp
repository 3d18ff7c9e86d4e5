// Minigames: the server brackets a game the client plays at a flag of the world map. A start
// opens a 15-minute window at the flag; the stop ages the walking pet, pays the reward by
// the stars won and records the game for the operator. A window that runs out ends the game
// on the server, and so does leaving the world.

#include <cstdint>
#include <cstdio>
#include <limits>

#include "model/minigame_flag.h"
#include "model/minigame_rules.h"
#include "model/random_potion.h"
#include "base/c_random.h"
#include "base/debug_output.h"
#include "base/geometry.h"
#include "net/message_names.h"
#include "server/minigames.h"
#include "server/server_context.h"
#include "server/server_handlers.h"

namespace {
constexpr float kMinigameReach = 500.0f;  // a start or stop must come from near the player
constexpr int32_t kMinigameSeconds = 900;

constexpr int32_t kResultFail = ToInt(MinigameResult::Fail);
constexpr int32_t kResultOneStar = ToInt(MinigameResult::OneStar);
constexpr int32_t kResultTwoStars = ToInt(MinigameResult::TwoStars);
constexpr int32_t kResultThreeStars = ToInt(MinigameResult::ThreeStars);


// Flags that start a game: neither the store nor a kind without a game.
bool IsPlayableFlag(const MinigameFlag& flag) { return !flag.IsStore() && flag.kindName_[0] != '\0'; }

// A prize comes always for three stars, with one chance in three for two stars and one in
// ten for one star, and never for a fail.
bool WinsPrize(int32_t result, CRandom& random) {
    switch (result) {
        case kResultThreeStars:
            return true;
        case kResultTwoStars:
            return random.Next() % 3 == 0;
        case kResultOneStar:
            return random.Next() % 10 == 0;
        default:
            return false;
    }
}

const char* ResultSuffix(int32_t result) {
    static const char* const kSuffixes[] = {"FAIL", "1 STAR", "2 STARS", "3 STARS"};
    return kSuffixes[result - kResultFail];
}
}  // namespace

MinigamesArea::MinigamesArea(ServerContext& context, InventoryControl& inventory)
    : ctx_(context), inventory_(inventory) {}

void MinigamesArea::Register(ServerHandlers& handlers) {
    handlers.On<MiniGameStartMessage>(SenderIn::World, [this](ServerPlayer& player, const MiniGameStartMessage& start) {
        OnMiniGameStart(player, start);
    });
    handlers.On<MiniGameStopMessage>(SenderIn::World, [this](ServerPlayer& player, const MiniGameStopMessage& stop) {
        OnMiniGameStop(player, stop);
    });
    // No high-score table is kept: the request is read and answered with nothing.
    handlers.On<GetHighScoresMessage>([](int32_t, const GetHighScoresMessage&) {});
}

void MinigamesArea::OnMiniGameStart(ServerPlayer& player, const MiniGameStartMessage& start) {
    const int32_t sender = player.connectionId_;
    const float x = start.x;
    const float y = start.y;
    if (!WithinRadius(kMinigameReach, player.x_, player.y_, x, y) || player.minigameLocation_ >= 0) return;
    const FarmPet& pet = player.pets_[ClampInt(player.walkingPet_, 0, kFarmPetSlotCount - 1)];
    if (!pet.IsOccupied()) {
        DebugPrintLine("Client Error: miniGameStart from %d without a walking pet", sender);
        return;
    }
    if (pet.IsTooOld()) {
        ctx_.Send(sender, PetTooOldMessage{});
        return;
    }
    ctx_.Flags().ForEachFlagAt(x, y, [this, &player](int index, const MinigameFlag& flag) {
        if (!IsPlayableFlag(flag)) return;
        player.minigameLocation_ = index;
        player.minigameStartedAt_ = ctx_.Now();
        player.minigameTimer_.Arm(kMinigameSeconds, ctx_.Now());
    });
}

void MinigamesArea::OnMiniGameStop(ServerPlayer& player, const MiniGameStopMessage& stop) {
    const int32_t sender = player.connectionId_;
    const int32_t result = stop.result;
    const float x = stop.x;
    const float y = stop.y;
    const int32_t location = player.minigameLocation_;
    if (!WithinRadius(kMinigameReach, player.x_, player.y_, x, y) || location < 0) {
        // The late stop of a game whose window has already run out was counted then.
        const bool timedOut = location < 0 && player.minigameTimer_.Deadline() != 0;
        if (!timedOut) ctx_.Totals().Add("bad minigame location", 1);
        EndMinigame(player);
        return;
    }
    if (player.minigameTimer_.Expired(ctx_.Now())) {
        ctx_.Totals().Add("minigame was played too long", 1);
        EndMinigame(player);
        return;
    }
    if (result < kResultFail || result > kResultThreeStars) {
        DebugPrintLine("Client Error: miniGameStop from %d with result %d", sender, result);
        EndMinigame(player);
        return;
    }
    const MinigameFlag& flag = ctx_.Flags()[location];
    const uint32_t elapsed = ctx_.Now() - player.minigameStartedAt_;
    if (!IsPlausibleMinigameResult(flag.kindName_, flag.level_, result, elapsed)) {
        // Sooner than the game can be won: a tampered client. It counts as a fail.
        DebugPrintLine("Client Error: %d claimed result %d of %s after %u ms", sender, result, flag.title_, elapsed);
        ctx_.Totals().Add("minigame result too fast", 1);
        RecordMinigame(player, location, kResultFail);
        return;
    }
    RecordMinigame(player, location, result);
}

void MinigamesArea::EndMinigame(ServerPlayer& player) {
    player.minigameLocation_ = -1;
    player.minigameTimer_.Clear();
}

void MinigamesArea::CheckMinigameTime(ServerPlayer& player) {
    if (player.minigameLocation_ < 0 || !player.minigameTimer_.Expired(ctx_.Now())) return;
    // The client gave up on the game without a stop (or could not start it at all): the game
    // ends here, so the player is seen again and may start another. The timer keeps its
    // deadline, which tells a stop arriving later that this game was already counted.
    ctx_.Totals().Add("minigame was played too long", 1);
    player.minigameLocation_ = -1;
}

void MinigamesArea::RecordMinigame(ServerPlayer& player, int32_t location, int32_t result) {
    const MinigameFlag& flag = ctx_.Flags()[location];
    const double online = ctx_.World().Count() + ctx_.Farm().Count();
    StatisticsLogSeries& series = ctx_.Statistics().Find(flag.kindName_, 12, 5, 60, 240);
    series.Set(flag.level_ - 1, 1.0);
    series.Set(10, online);
    series.Set(11, static_cast<double>(ctx_.World().Count()));
    series.Commit();
    ctx_.Totals().Add(flag.title_, 1);
    char name[96];
    std::snprintf(name, sizeof name, "%s %s", flag.title_, ResultSuffix(result));
    ctx_.Totals().Add(name, 1);

    const int32_t slot = ClampInt(player.walkingPet_, 0, kFarmPetSlotCount - 1);
    FarmPet& pet = player.pets_[slot];
    pet.age_ += 1.0f;
    ctx_.Send(player.connectionId_, GetFarmPetMessage{slot, pet});

    GiveMinigameReward(player, location, result);
    player.saveTimer_.Clear();

    StatisticsLogSeries& results = ctx_.Statistics().Find("minigameResult", 5, 5, 60, 240);
    results.Set(0, 1.0);
    results.Set(result, 1.0);
    results.Commit();
}

void MinigamesArea::GiveMinigameReward(ServerPlayer& player, int32_t location, int32_t result) {
    EndMinigame(player);
    if (location < 0 || location >= kFlagTableSize) return;
    ctx_.Random().Seed(ctx_.Now());
    if (WinsPrize(result, ctx_.Random())) {
        int32_t free = -1;
        for (int slot = 0; slot < kOwnOfferFirstSlot && free < 0; ++slot) {
            if (!player.items_[slot].IsOccupied()) free = slot;
        }
        // With slots 0-24 full the potion is not given.
        if (free >= 0) {
            player.items_[free] = RandomPotion(location, [this] { return ctx_.Random().Next(); });
            inventory_.SendInventory(player, free);
            ctx_.Send(player.connectionId_, InventoryAlertMessage{free});
            player.groundPrize_ = true;
            player.prizeX_ = player.x_;
            player.prizeY_ = player.y_;
            ctx_.Totals().Add("items won by players", 1);
        }
    }
    const bool paid = result == kResultThreeStars || (result == kResultTwoStars && ctx_.Random().Next() % 3 == 0) ||
                      (result == kResultOneStar && ctx_.Random().Next() % 10 == 0);
    if (paid) {
        const int32_t amount = ctx_.Flags()[location].level_ + 1;
        // Money stops at the largest amount an int32 holds rather than wrapping around.
        const int64_t room = std::numeric_limits<int32_t>::max() - static_cast<int64_t>(player.money_);
        const int32_t added = amount < room ? amount : static_cast<int32_t>(room);
        player.money_ += added;
        ctx_.Totals().Add("money won by players", added);
        ctx_.SendMoney(player);
    }
}
