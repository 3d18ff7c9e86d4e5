#pragma once
// Trading between two world players.
//
// Client to server:
//   "requTradeStart" int32 the other player's connection id
//   "requTradeStop"  no fields
//   "tradeMoney"     int32 the money offered
//   "agreeToTrade"   no fields
// Server to client:
//   "tradeStart"     string the partner's display name
//   "tradeState"     int32 whose agreement (TradeSide), int32 agreement (0 or 1)
//   "tradeMoneyVal"  int32 the partner's offered money
//   "tradeStop"      no fields
//   "tradeFail"      int32 reason (TradeFailReason)

#include <cstdint>
#include <string>

#include "protocol/protocol_constants.h"
#include "protocol/protocol_message.h"

using RequTradeStopMessage = EmptyMessage<kMsgRequTradeStop>;
using AgreeToTradeMessage = EmptyMessage<kMsgAgreeToTrade>;
using TradeStopMessage = EmptyMessage<kMsgTradeStop>;

struct RequTradeStartMessage {
    static constexpr MessageId kId = kMsgRequTradeStart;
    int32_t targetId = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct TradeMoneyMessage {
    static constexpr MessageId kId = kMsgTradeMoney;
    int32_t money = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct TradeStartMessage {
    static constexpr MessageId kId = kMsgTradeStart;
    std::string partnerName;
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct TradeStateMessage {
    static constexpr MessageId kId = kMsgTradeState;
    int32_t whose = ToInt(TradeSide::Own);
    int32_t agreed = 0;
    int32_t Size() const { return 8; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct TradeMoneyValMessage {
    static constexpr MessageId kId = kMsgTradeMoneyVal;
    int32_t money = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct TradeFailMessage {
    static constexpr MessageId kId = kMsgTradeFail;
    int32_t reason = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};
