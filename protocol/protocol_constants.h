#pragma once
// Values the messages carry: the client version, disconnect codes, account levels, chat
// channels, item kinds, trade failure reasons and minigame results.

#include <cstdint>

#include "model/item_slot.h"

// The one version this client and server speak; "namePass" carries it as a float.
inline constexpr float kClientVersion = 0.34f;

// "disconnectOrder" codes.
enum class DisconnectCode : int32_t {
    NotFound = 1,          // the sender is not known to the handler
    BadNamePassword = 2,   // too long, empty, or a name that cannot be a file name
    WrongPassword = 3,
    NameTaken = 4,         // a new account whose name is already in use
    AlreadyOnline = 5,
    OldVersion = 6,
    TemporarilyBanned = 7,
    PermanentlyBanned = 8,
};

// Account levels as stored and sent in "startPlaying" and "playerArrives".
enum class AccountLevel : int32_t {
    Player = 0,
    Administrator = 1,
    Banned = 10,
};

// "cchat" channels; the client colours the line by its channel.
enum class ChatChannel : int32_t {
    Spoken = 0,        // a player or the non-player pet speaking
    Friends = 2,       // a friends-only line
    Whisper = 3,
    SystemToMany = 5,
    SystemToOne = 6,   // also ban notices to all
};

// The kind byte of an item slot.
enum class ItemKind : int8_t {
    Empty = kPotionNothing,
    Brew = kPotionBrew,
    Tonic = kPotionTonic,
    Draught = kPotionDraught,
    Cordial = kPotionCordial,
    Elixir = kPotionElixir,
    Philter = kPotionPhilter,
};

// "tradeFail" reasons, as seen by the receiver.
enum class TradeFailReason : int32_t {
    PartnerBusy = 0,        // the asked player trades with someone else
    AlreadyTrading = 1,     // the asked player already trades with the asker
    NoRoomHere = 2,
    NoRoomThere = 3,
    OwnMoneyInvalid = 4,
    PartnerMoneyInvalid = 5,
};

// "tradeState": whose agreement the message reports.
enum class TradeSide : int32_t {
    Own = 0,
    Partner = 1,
};

// "miniGameStop" results.
enum class MinigameResult : int32_t {
    Fail = 1,
    OneStar = 2,
    TwoStars = 3,
    ThreeStars = 4,
};

constexpr int32_t ToInt(DisconnectCode code) { return static_cast<int32_t>(code); }
constexpr int32_t ToInt(AccountLevel level) { return static_cast<int32_t>(level); }
constexpr int32_t ToInt(ChatChannel channel) { return static_cast<int32_t>(channel); }
constexpr int32_t ToInt(TradeFailReason reason) { return static_cast<int32_t>(reason); }
constexpr int32_t ToInt(TradeSide side) { return static_cast<int32_t>(side); }
constexpr int32_t ToInt(MinigameResult result) { return static_cast<int32_t>(result); }
