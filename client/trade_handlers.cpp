/*
 * Registers the client's reactions to the four trade messages, all working on the session's single
 * trade state. A start resets it, keeps the partner's name cut to 63 characters, shows the panel
 * and zeroes the money field. State messages set either side's agreement, money messages store the
 * partner's offer, and a stop clears everything.
 */
#include "client/client_game.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "protocol/trading_messages.h"

namespace {
constexpr size_t kPartnerNameLength = 63;
}

void RegisterTradeHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.On<TradeStartMessage>([&game](const TradeStartMessage& message) {
        TradeState& trade = game.session().trade;
        // Resetting first drops any agreement or money left over from an earlier trade.
        trade = TradeState{};
        trade.partnerName = message.partnerName.substr(0, kPartnerNameLength);
        trade.visible = true;
        game.tradeMoneyField().setText("0");
    });
    table.On<TradeStateMessage>([&game](const TradeStateMessage& message) {
        TradeState& trade = game.session().trade;
        // Any other whose value changes nothing, and any non-zero agreed byte counts as agreed.
        if (message.whose == ToInt(TradeSide::Own)) trade.ownAgreed = message.agreed != 0;
        if (message.whose == ToInt(TradeSide::Partner)) trade.partnerAgreed = message.agreed != 0;
    });
    table.On<TradeMoneyValMessage>(
        [&game](const TradeMoneyValMessage& message) { game.session().trade.partnerMoney = message.money; });
    // The panel closes and forgets the trade: nothing of it is sent afterwards.
    table.On<TradeStopMessage>([&game](const TradeStopMessage&) { game.session().trade = TradeState{}; });
}
