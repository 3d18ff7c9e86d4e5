/*
 * Builds one filled-in value of every protocol message struct, so that the round-trip tests can
 * encode each one, decode it and compare the bytes. SampleDesign fills a design from a seed.
 * SamplePet wraps that design with fixed qualities and colours, and SampleItem, SampleHighScores
 * and SampleChunk build the pieces some messages carry. ProtocolSamples gathers all of these into
 * one tuple, and the tests walk it with std::apply. Because a test compares the tuple's ids with
 * kProtocolMessageIds, every new message struct needs a sample added here.
 */
#pragma once
// One filled-in value of every message struct, for the round trips.

#include <cstring>
#include <string>
#include <tuple>

#include "protocol/protocol.h"

inline PetDesign SampleDesign(int seed) {
    PetDesign design;
    // Only every seventh part is filled (indices 0, 7, 14, and so on, below kDesignPartCount). The
    // other parts stay as the PetDesign was constructed.
    for (int i = 0; i < kDesignPartCount; i += 7) {
        PetDesignPart& part = design.parts_[i];
        // The type cycles through 1..13. For seed 2 and i = 7 it is 1 + 9 % 13 = 10.
        part.type_ = static_cast<int8_t>(1 + (i + seed) % 13);
        part.texture_ = static_cast<int8_t>(seed % 3);
        // x starts at -100 and rises by 21 per filled part (i = 7 gives -79), so negative
        // coordinates get encoded too.
        part.x_ = static_cast<int16_t>(i * 3 - 100);
        // y is negative for most parts. For seed 3 and i = 14 it is -11.
        part.y_ = static_cast<int16_t>(seed - i);
        // Scale grows by 0.07 per filled part, so i = 14 gives about 0.64f.
        part.scale_ = 0.5f + static_cast<float>(i) / 100.0f;
        part.rotation_ = -1.25f;
        part.shade_ = 0.75f;
    }
    // The seed also shifts these fields, so designs built from different seeds differ in their
    // encoded bytes.
    design.offsetValue_ = -20 + seed;
    design.valueA_ = 1.5f;
    design.valueB_ = 2.5f;
    design.valueC_ = 9.0f;
    design.owner_ = 4000 + seed;
    SetDesignName(design, "Designer");
    // For a non-negative seed this stays within 0..7.
    design.slotMarker_ = seed % 8;
    design.price_ = 13;
    return design;
}

// Only the design depends on the seed. Every other field is the same for every pet.
inline FarmPet SamplePet(int seed) {
    FarmPet pet;
    pet.design_ = SampleDesign(seed);
    pet.quality1_ = 3.0f;
    pet.quality2_ = 0.5f;
    pet.quality3_ = 7.0f;
    pet.fourthValue_ = 1.0f;
    pet.age_ = 4.0f;
    pet.lifespan_ = kNewPetLifespan;
    pet.red_ = 200;
    pet.green_ = 20;
    pet.blue_ = 148;
    pet.pattern_ = 3;
    return pet;
}

// kind is narrowed to int8_t, so it must fit in -128..127.
inline ItemSlot SampleItem(int kind, int grade, int extra) {
    ItemSlot item;
    item.kind_ = static_cast<int8_t>(kind);
    item.grade_ = grade;
    item.extra_ = extra;
    return item;
}

// Entry i gets the name "player<i>" and the score 1000 - i, so scores fall with position. For
// example, entry 2 is player2 with 998.
inline HighScoreTableMessage SampleHighScores() {
    HighScoreTableMessage table;
    for (int i = 0; i < HighScoreTableMessage::kEntryCount; ++i) {
        table.entries[static_cast<size_t>(i)] = {"player" + std::to_string(i), 1000 - i};
    }
    return table;
}

// Built through the message's Of factory rather than designated initialisers, using the seed-3
// design.
inline GetMoreTemplateMessage SampleChunk() { return GetMoreTemplateMessage::Of(SampleDesign(3), 6, 7); }

// Returns a fresh tuple on each call. The values include negative money, 2147483647 and -1 ids,
// negative coordinates and a body with a newline, so the round trips cover these encodings. The
// coverage test compares sets of ids, so a struct listed twice still passes it.
inline auto ProtocolSamples() {
    return std::make_tuple(
        AcceptMessage{}, CloseMessage{}, PlainTextGreetingMessage{}, ConnectedMessage{.connectionId = 17},
        NamePassMessage{.name = "Tester1", .password = "Secret"},
        StartPlayingMessage{.userId = 12, .connectionId = 17, .level = ToInt(AccountLevel::Administrator)},
        DisconnectOrderMessage{.code = ToInt(DisconnectCode::AlreadyOnline)}, HeartBeatMessage{}, SHeartbeatMessage{},
        FarmWorldMoveMessage{.direction = 1, .petSlot = 3}, WorldPosMessage{.x = 1800.0f, .y = 1650.5f},
        ForceFromWorldMessage{.targetId = 9}, LeaveFarmMessage{}, LeaveWorldMessage{},
        PlayerArrivesMessage{.connectionId = 9, .pet = SamplePet(1), .level = 1, .name = "Dododuz"},
        PlayerStateMessage{.connectionId = 9, .x = 3600.0f, .y = -2.0f}, PlayerLeavesMessage{.connectionId = 9},
        SchatMessage{.line = "/w Bob hi there"},
        CchatMessage{.channel = ToInt(ChatChannel::Whisper), .text = "Boss whispers, hi"},
        AdminMessMessage{.sender = "Boss", .text = "Look out"},
        ListToggleMessage{.list = ListToggleMessage::kIgnore, .otherId = 4}, InvMoveMessage{.from = 0, .to = 25},
        ConvertinstoreMessage{},
        InventoryChangeMessage{.replace = 0, .entries = {{20, SampleItem(2, 4, 0)}, {40, SampleItem(6, 7, -3)}}},
        InventoryAlertMessage{.slot = 20}, MoneyMessage{.money = 33}, GetStartTemplateMessage::Of(5, SampleDesign(2)),
        SampleChunk(), GetPetPromotionMessage{.slot = 5}, RequestPetLibMessage{.first = 25},
        RequestNewPetMessage{.bookId = 30}, ObjectToTemplateMessage{.bookId = 4}, DeleteTemplateMessage{.bookId = 3},
        ReleasePetMessage{.slot = 2}, GetTemplateMessage{}, GetPetDefMessage{.slot = 5, .design = SampleDesign(5)},
        GetPetLibIDsMessage{.bookIds = {-1, 44, -1, 7, -1, -1, 2147483647, 0}},
        GetFarmPetMessage{.slot = 4, .pet = SamplePet(4)}, ClearLibScreenMessage{},
        GetLibPetDefMessage{.position = 24, .design = SampleDesign(6), .objectionFlag = 1, .bookId = 30},
        CantBuyMessage{.price = 13}, CantPayMessage{}, CantObjectMoreMessage{}, ReleaseFarmPetMessage{.slot = 2},
        RequTradeStartMessage{.targetId = 8}, RequTradeStopMessage{}, TradeMoneyMessage{.money = -5},
        AgreeToTradeMessage{}, TradeStartMessage{.partnerName = "Quin"},
        TradeStateMessage{.whose = ToInt(TradeSide::Partner), .agreed = 1}, TradeMoneyValMessage{.money = 7},
        TradeStopMessage{}, TradeFailMessage{.reason = ToInt(TradeFailReason::NoRoomThere)},
        MiniGameStartMessage{.x = 700.0f, .y = 900.0f},
        MiniGameStopMessage{.result = ToInt(MinigameResult::ThreeStars), .x = 700.0f, .y = 900.0f}, PetTooOldMessage{},
        RequestGazetteMessage{.all = 1},
        GazettePageMessage{.all = 1,
                           .position = 2,
                           .number = 4,
                           .date = "12/15/26",
                           .author = "Editor",
                           .body = "Fair today.\nBring pets!"},
        GazetteChangeMessage{.position = -1, .number = 2, .body = "Fair today"},
        AngleThrottleMessage{.angle = 3.25f, .throttle = -1.0f}, ChangeTypeMessage{}, FireMessage{},
        GetHighScoresMessage{.first = 3, .second = 1}, GetPortInfoMessage{}, SampleHighScores(),
        PortInfoMessage{.values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        ObjectArrivesMessage{.id = 5, .first = 6, .second = 7}, ObjectLeavesMessage{.id = 5},
        ObjectStateMessage{.id = 6}, ObjectSunkMessage{.id = 7}, PlayerSunkMessage{.id = 8}, ScoreInfoMessage{},
        TemplateBadBoundsMessage{}, VisClearedMessage{});
}
