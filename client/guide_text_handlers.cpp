/*
 * Registers handlers that turn the server's refusals and failures into guide messages, each queued
 * with the guide's picture. The buying and trade failures use the price or reason from the message
 * to build the text. A pet-too-old notice also abandons the running minigame.
 */
#include "client/client_game.h"
#include "client/client_minigames.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "client/client_texts.h"
#include "protocol/minigame_messages.h"
#include "protocol/trading_messages.h"
#include "protocol/unsent_messages.h"
#include "protocol/vizo_messages.h"

void RegisterGuideTextHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.On<CantBuyMessage>([&game](const CantBuyMessage& message) { game.guide().say(CantBuyText(message.price)); });
    table.On<CantPayMessage>([&game](const CantPayMessage&) { game.guide().say(kCantPayText); });
    table.On<CantObjectMoreMessage>([&game](const CantObjectMoreMessage&) { game.guide().say(kCantObjectMoreText); });
    table.On<TemplateBadBoundsMessage>(
        [&game](const TemplateBadBoundsMessage&) { game.guide().say(kTemplateBadBoundsText); });
    table.On<TradeFailMessage>([&game](const TradeFailMessage& message) { game.guide().say(TradeFailText(message.reason)); });
    // A running game ends here without a "miniGameStop": the server opened none.
    table.On<PetTooOldMessage>([&game](const PetTooOldMessage&) {
        game.guide().say(kPetTooOldText);
        game.minigames().abandon();
    });
}
