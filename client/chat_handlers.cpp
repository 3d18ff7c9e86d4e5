/*
 * Registers the chat handlers: a chat line goes to the chat log in its channel's colour, and an
 * administrator's message is queued for the guide with the administrator picture.
 */
#include "client/client_game.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "client/client_texts.h"
#include "protocol/chat_messages.h"

void RegisterChatHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.On<CchatMessage>([&game](const CchatMessage& message) { game.addChatText(message.text, message.channel); });
    table.On<AdminMessMessage>([&game](const AdminMessMessage& message) {
        game.guide().queue(kAdminPicture, AdminMessageText(message.sender, message.text));
    });
}
