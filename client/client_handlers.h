#pragma once
// The client's message handlers, by concern; RegisterClientHandlers registers every group on
// the client's own registry. Later parts of the client add their groups here.

class ClientGame;
class ClientHandlerTable;
class MessageRegistry;

// "connected", "disconnectOrder", "startPlaying", "close", "money", and the greeting and
// heartbeat, which need nothing.
void RegisterSessionHandlers(ClientHandlerTable& table, ClientGame& game);
// "cchat" and "adminMess".
void RegisterChatHandlers(ClientHandlerTable& table, ClientGame& game);
// The refusals the guide explains: "cantBuy", "cantPay", "cantObjectMore",
// "templateBadBounds", "tradeFail", "petTooOld".
void RegisterGuideTextHandlers(ClientHandlerTable& table, ClientGame& game);
// Messages the client reads and lets go: world objects, scores and port information.
void RegisterQuietHandlers(ClientHandlerTable& table, ClientGame& game);

// "getFarmPet" and "releaseFarmPet".
void RegisterFarmHandlers(ClientHandlerTable& table, ClientGame& game);
// "inventoryChange" and "inventoryAlert".
void RegisterInventoryHandlers(ClientHandlerTable& table, ClientGame& game);

// "leaveFarm", "leaveWorld", "playerArrives", "playerState", "playerLeaves", "visCleared".
void RegisterPresenceHandlers(ClientHandlerTable& table, ClientGame& game);

// "tradeStart", "tradeState", "tradeMoneyVal", "tradeStop".
void RegisterTradeHandlers(ClientHandlerTable& table, ClientGame& game);

// "gazettePage".
void RegisterGazetteHandlers(ClientHandlerTable& table, ClientGame& game);
// "getPetDef", "getPetLibIDs", "clearLibScreen", "getLibPetDef".
void RegisterDesignHandlers(ClientHandlerTable& table, ClientGame& game);

void RegisterClientHandlers(MessageRegistry& registry, ClientGame& game);
