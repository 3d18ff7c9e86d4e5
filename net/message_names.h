/*
 * Gives each message name a fixed id by hashing the name at compile time, and lists each name with
 * its id and handling side in kMessageNames, which FindMessageName scans to get from an id back to
 * its row. Code compares these constants against the first four bytes of a payload, as the
 * endpoint does with accept and close. The ids come from the names alone, so both programs agree
 * on them without exchanging any table.
 */
#pragma once
// Every message name the program understands, its id and the side whose table holds its
// handler ("close" is handled on both sides).

#include <array>

#include "base/hash_name.h"

// Names the registry table meant to hold a message's handler. MessageRegistry never reads this
// value: it files a handler on whichever side Register is given one, so the two must be kept in
// step by hand.
enum class MessageSide { Client, Server, Both };

// One row of kMessageNames, kept a plain aggregate so the whole table can be a constexpr array.
struct MessageName {
    // The literal hashed to make id, with static lifetime. It must be spelled exactly as in the
    // matching kMsg constant, or this row's name and id stop agreeing.
    const char* name;
    // Equals HashName(name). It is the value carried in a payload's first four bytes and the key
    // the registry files handlers under, in bucket id mod 100.
    MessageId id;
    // Which of the two registry tables should hold this message's handler.
    MessageSide handledBy;
};

// Each constant is HashName of its literal, evaluated at compile time because it is constexpr.
// kMsgAccept and kMsgClose also serve as connection events: the endpoint makes them itself as
// local packets, and on the server it drops any payload starting with either id that came from the
// network instead.
inline constexpr MessageId kMsgAccept = HashName("accept");
inline constexpr MessageId kMsgAdminMess = HashName("adminMess");
inline constexpr MessageId kMsgAgreeToTrade = HashName("agreeToTrade");
inline constexpr MessageId kMsgAngleThrottle = HashName("angleThrottle");
inline constexpr MessageId kMsgCantBuy = HashName("cantBuy");
inline constexpr MessageId kMsgCantObjectMore = HashName("cantObjectMore");
inline constexpr MessageId kMsgCantPay = HashName("cantPay");
// cchat is handled in the client table and schat in the server table; the leading letter is part
// of the hashed name, so the two ids differ.
inline constexpr MessageId kMsgCchat = HashName("cchat");
inline constexpr MessageId kMsgChangeType = HashName("changeType");
inline constexpr MessageId kMsgClearLibScreen = HashName("clearLibScreen");
// Besides the local packet the endpoint queues through PushLocalPacket, the client also receives
// this id from its server, so its row names both sides.
inline constexpr MessageId kMsgClose = HashName("close");
inline constexpr MessageId kMsgConnected = HashName("connected");
// The id depends on this exact lower-case spelling; re-casing the literal here alone would change
// the id and break agreement with the table row and the other program.
inline constexpr MessageId kMsgConvertinstore = HashName("convertinstore");
inline constexpr MessageId kMsgDeleteTemplate = HashName("deleteTemplate");
inline constexpr MessageId kMsgDisconnectOrder = HashName("disconnectOrder");
inline constexpr MessageId kMsgFarmWorldMove = HashName("farmWorldMove");
inline constexpr MessageId kMsgFire = HashName("fire");
inline constexpr MessageId kMsgForceFromWorld = HashName("forceFromWorld");
inline constexpr MessageId kMsgGazetteChange = HashName("gazetteChange");
inline constexpr MessageId kMsgGazettePage = HashName("gazettePage");
inline constexpr MessageId kMsgGetFarmPet = HashName("getFarmPet");
inline constexpr MessageId kMsgGetHighScores = HashName("getHighScores");
inline constexpr MessageId kMsgGetLibPetDef = HashName("getLibPetDef");
inline constexpr MessageId kMsgGetMoreTemplate = HashName("getMoreTemplate");
inline constexpr MessageId kMsgGetPetDef = HashName("getPetDef");
inline constexpr MessageId kMsgGetPetLibIDs = HashName("getPetLibIDs");
inline constexpr MessageId kMsgGetPetPromotion = HashName("getPetPromotion");
inline constexpr MessageId kMsgGetPortInfo = HashName("getPortInfo");
inline constexpr MessageId kMsgGetStartTemplate = HashName("getStartTemplate");
inline constexpr MessageId kMsgGetTemplate = HashName("getTemplate");
// heartBeat (client table) and sHeartbeat (server table) are separate names with separate ids, and
// their rows must not be swapped.
inline constexpr MessageId kMsgHeartBeat = HashName("heartBeat");
inline constexpr MessageId kMsgHighScoreTable = HashName("highScoreTable");
inline constexpr MessageId kMsgInventoryAlert = HashName("inventoryAlert");
inline constexpr MessageId kMsgInventoryChange = HashName("inventoryChange");
inline constexpr MessageId kMsgInvMove = HashName("invMove");
inline constexpr MessageId kMsgLeaveFarm = HashName("leaveFarm");
inline constexpr MessageId kMsgLeaveWorld = HashName("leaveWorld");
inline constexpr MessageId kMsgListToggle = HashName("listToggle");
inline constexpr MessageId kMsgMiniGameStart = HashName("miniGameStart");
inline constexpr MessageId kMsgMiniGameStop = HashName("miniGameStop");
inline constexpr MessageId kMsgMoney = HashName("money");
inline constexpr MessageId kMsgNamePass = HashName("namePass");
inline constexpr MessageId kMsgObjectArrives = HashName("objectArrives");
inline constexpr MessageId kMsgObjectLeaves = HashName("objectLeaves");
inline constexpr MessageId kMsgObjectState = HashName("objectState");
inline constexpr MessageId kMsgObjectSunk = HashName("objectSunk");
inline constexpr MessageId kMsgObjectToTemplate = HashName("objectToTemplate");
inline constexpr MessageId kMsgPetTooOld = HashName("petTooOld");
inline constexpr MessageId kMsgPlainTextGreeting = HashName("plainTextGreeting");
inline constexpr MessageId kMsgPlayerArrives = HashName("playerArrives");
inline constexpr MessageId kMsgPlayerLeaves = HashName("playerLeaves");
inline constexpr MessageId kMsgPlayerState = HashName("playerState");
inline constexpr MessageId kMsgPlayerSunk = HashName("playerSunk");
inline constexpr MessageId kMsgPortInfo = HashName("portInfo");
inline constexpr MessageId kMsgReleaseFarmPet = HashName("releaseFarmPet");
inline constexpr MessageId kMsgReleasePet = HashName("releasePet");
inline constexpr MessageId kMsgRequestGazette = HashName("requestGazette");
inline constexpr MessageId kMsgRequestNewPet = HashName("requestNewPet");
inline constexpr MessageId kMsgRequestPetLib = HashName("requestPetLib");
// requTradeStart and requTradeStop are handled in the server table, while tradeStart and tradeStop
// are distinct names handled in the client table.
inline constexpr MessageId kMsgRequTradeStart = HashName("requTradeStart");
inline constexpr MessageId kMsgRequTradeStop = HashName("requTradeStop");
inline constexpr MessageId kMsgSchat = HashName("schat");
inline constexpr MessageId kMsgScoreInfo = HashName("scoreInfo");
inline constexpr MessageId kMsgSHeartbeat = HashName("sHeartbeat");
inline constexpr MessageId kMsgStartPlaying = HashName("startPlaying");
inline constexpr MessageId kMsgTemplateBadBounds = HashName("templateBadBounds");
inline constexpr MessageId kMsgTradeFail = HashName("tradeFail");
inline constexpr MessageId kMsgTradeMoney = HashName("tradeMoney");
inline constexpr MessageId kMsgTradeMoneyVal = HashName("tradeMoneyVal");
inline constexpr MessageId kMsgTradeStart = HashName("tradeStart");
inline constexpr MessageId kMsgTradeState = HashName("tradeState");
inline constexpr MessageId kMsgTradeStop = HashName("tradeStop");
inline constexpr MessageId kMsgVisCleared = HashName("visCleared");
inline constexpr MessageId kMsgWorldPos = HashName("worldPos");

// The 74 must match the number of rows below: more rows do not compile, and fewer would leave
// value-initialized rows at the end of the scan. Rows run in alphabetical order ignoring case, but
// look-up is linear and does not rely on that order. No two names may hash to one id, since
// FindMessageName returns the first matching row and the registry keys handlers by id alone. At
// most 10 names per side may share an id mod 100, the slot count of one bucket.
inline constexpr std::array<MessageName, 74> kMessageNames = {{
    {"accept", kMsgAccept, MessageSide::Server},
    {"adminMess", kMsgAdminMess, MessageSide::Client},
    {"agreeToTrade", kMsgAgreeToTrade, MessageSide::Server},
    {"angleThrottle", kMsgAngleThrottle, MessageSide::Server},
    {"cantBuy", kMsgCantBuy, MessageSide::Client},
    {"cantObjectMore", kMsgCantObjectMore, MessageSide::Client},
    {"cantPay", kMsgCantPay, MessageSide::Client},
    {"cchat", kMsgCchat, MessageSide::Client},
    {"changeType", kMsgChangeType, MessageSide::Server},
    {"clearLibScreen", kMsgClearLibScreen, MessageSide::Client},
    {"close", kMsgClose, MessageSide::Both},
    {"connected", kMsgConnected, MessageSide::Client},
    {"convertinstore", kMsgConvertinstore, MessageSide::Server},
    {"deleteTemplate", kMsgDeleteTemplate, MessageSide::Server},
    {"disconnectOrder", kMsgDisconnectOrder, MessageSide::Client},
    {"farmWorldMove", kMsgFarmWorldMove, MessageSide::Server},
    {"fire", kMsgFire, MessageSide::Server},
    {"forceFromWorld", kMsgForceFromWorld, MessageSide::Server},
    {"gazetteChange", kMsgGazetteChange, MessageSide::Server},
    {"gazettePage", kMsgGazettePage, MessageSide::Client},
    {"getFarmPet", kMsgGetFarmPet, MessageSide::Client},
    {"getHighScores", kMsgGetHighScores, MessageSide::Server},
    {"getLibPetDef", kMsgGetLibPetDef, MessageSide::Client},
    {"getMoreTemplate", kMsgGetMoreTemplate, MessageSide::Server},
    {"getPetDef", kMsgGetPetDef, MessageSide::Client},
    {"getPetLibIDs", kMsgGetPetLibIDs, MessageSide::Client},
    {"getPetPromotion", kMsgGetPetPromotion, MessageSide::Server},
    {"getPortInfo", kMsgGetPortInfo, MessageSide::Server},
    {"getStartTemplate", kMsgGetStartTemplate, MessageSide::Server},
    {"getTemplate", kMsgGetTemplate, MessageSide::Server},
    {"heartBeat", kMsgHeartBeat, MessageSide::Client},
    {"highScoreTable", kMsgHighScoreTable, MessageSide::Client},
    {"inventoryAlert", kMsgInventoryAlert, MessageSide::Client},
    {"inventoryChange", kMsgInventoryChange, MessageSide::Client},
    {"invMove", kMsgInvMove, MessageSide::Server},
    {"leaveFarm", kMsgLeaveFarm, MessageSide::Client},
    {"leaveWorld", kMsgLeaveWorld, MessageSide::Client},
    {"listToggle", kMsgListToggle, MessageSide::Server},
    {"miniGameStart", kMsgMiniGameStart, MessageSide::Server},
    {"miniGameStop", kMsgMiniGameStop, MessageSide::Server},
    {"money", kMsgMoney, MessageSide::Client},
    {"namePass", kMsgNamePass, MessageSide::Server},
    {"objectArrives", kMsgObjectArrives, MessageSide::Client},
    {"objectLeaves", kMsgObjectLeaves, MessageSide::Client},
    {"objectState", kMsgObjectState, MessageSide::Client},
    {"objectSunk", kMsgObjectSunk, MessageSide::Client},
    {"objectToTemplate", kMsgObjectToTemplate, MessageSide::Server},
    {"petTooOld", kMsgPetTooOld, MessageSide::Client},
    {"plainTextGreeting", kMsgPlainTextGreeting, MessageSide::Client},
    {"playerArrives", kMsgPlayerArrives, MessageSide::Client},
    {"playerLeaves", kMsgPlayerLeaves, MessageSide::Client},
    {"playerState", kMsgPlayerState, MessageSide::Client},
    {"playerSunk", kMsgPlayerSunk, MessageSide::Client},
    {"portInfo", kMsgPortInfo, MessageSide::Client},
    {"releaseFarmPet", kMsgReleaseFarmPet, MessageSide::Client},
    {"releasePet", kMsgReleasePet, MessageSide::Server},
    {"requestGazette", kMsgRequestGazette, MessageSide::Server},
    {"requestNewPet", kMsgRequestNewPet, MessageSide::Server},
    {"requestPetLib", kMsgRequestPetLib, MessageSide::Server},
    {"requTradeStart", kMsgRequTradeStart, MessageSide::Server},
    {"requTradeStop", kMsgRequTradeStop, MessageSide::Server},
    {"schat", kMsgSchat, MessageSide::Server},
    {"scoreInfo", kMsgScoreInfo, MessageSide::Client},
    {"sHeartbeat", kMsgSHeartbeat, MessageSide::Server},
    {"startPlaying", kMsgStartPlaying, MessageSide::Client},
    {"templateBadBounds", kMsgTemplateBadBounds, MessageSide::Client},
    {"tradeFail", kMsgTradeFail, MessageSide::Client},
    {"tradeMoney", kMsgTradeMoney, MessageSide::Server},
    {"tradeMoneyVal", kMsgTradeMoneyVal, MessageSide::Client},
    {"tradeStart", kMsgTradeStart, MessageSide::Client},
    {"tradeState", kMsgTradeState, MessageSide::Client},
    {"tradeStop", kMsgTradeStop, MessageSide::Client},
    {"visCleared", kMsgVisCleared, MessageSide::Client},
    {"worldPos", kMsgWorldPos, MessageSide::Server},
}};

// The entry of a name or id, or nullptr.
const MessageName* FindMessageName(MessageId id);
