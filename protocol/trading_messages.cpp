/*
 * Encodes and decodes the trade request, offer, state and failure messages. The single-int
 * messages read through ReadOneInt, which zeroes the field itself, so only the string and two-int
 * messages reset the whole struct first.
 */
#include "protocol/trading_messages.h"

using protocol_detail::ReadOneInt;
using protocol_detail::StringSize;

void RequTradeStartMessage::Write(NetMessage& message) const { message.WriteInt(targetId); }
// Returns ReadOneInt's result directly; a failed read leaves targetId at 0.
bool RequTradeStartMessage::Read(NetMessage& message) { return ReadOneInt(message, targetId); }

void TradeMoneyMessage::Write(NetMessage& message) const { message.WriteInt(money); }
bool TradeMoneyMessage::Read(NetMessage& message) { return ReadOneInt(message, money); }

int32_t TradeStartMessage::Size() const { return StringSize(partnerName); }

void TradeStartMessage::Write(NetMessage& message) const { message.WriteString(partnerName); }

bool TradeStartMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadString(partnerName, kTradePartnerNameBound);
    return !message.Failed();
}

void TradeStateMessage::Write(NetMessage& message) const { message.WriteInt(whose).WriteInt(agreed); }

bool TradeStateMessage::Read(NetMessage& message) {
    *this = {};
    // whose is read before agreed, so a payload holding only whose leaves agreed at 0.
    message.ReadInt(whose).ReadInt(agreed);
    return !message.Failed();
}

void TradeMoneyValMessage::Write(NetMessage& message) const { message.WriteInt(money); }
bool TradeMoneyValMessage::Read(NetMessage& message) { return ReadOneInt(message, money); }

void TradeFailMessage::Write(NetMessage& message) const { message.WriteInt(reason); }
bool TradeFailMessage::Read(NetMessage& message) { return ReadOneInt(message, reason); }
