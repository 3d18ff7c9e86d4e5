#include "tools/bots/bot_messages.h"

#include "net/message_names.h"

namespace {
NetMessage Start(MessageId id, int32_t capacity) {
    NetMessage message(capacity);
    message.WriteInt(static_cast<int32_t>(id));
    return message;
}
}  // namespace

NetMessage NamePassMessage(const std::string& name, const std::string& password) {
    NetMessage message = Start(kMsgNamePass, static_cast<int32_t>(16 + name.size() + password.size()));
    message.WriteInt(NetMessage::FloatBits(kClientVersion)).WriteString(name).WriteString(password);
    return message;
}

NetMessage FarmWorldMoveMessage(bool toWorld, int32_t petSlot) {
    NetMessage message = Start(kMsgFarmWorldMove, 12);
    message.WriteInt(toWorld ? 1 : 0);
    if (toWorld) message.WriteInt(petSlot);
    return message;
}

NetMessage WorldPosMessage(float x, float y) {
    NetMessage message = Start(kMsgWorldPos, 12);
    message.WriteInt(NetMessage::FloatBits(x)).WriteInt(NetMessage::FloatBits(y));
    return message;
}

NetMessage HeartbeatMessage() { return Start(kMsgSHeartbeat, 4); }

NetMessage ChatMessage(const std::string& line) {
    NetMessage message = Start(kMsgSchat, static_cast<int32_t>(8 + line.size()));
    message.WriteString(line);
    return message;
}

NetMessage InvMoveMessage(int32_t from, int32_t to) {
    NetMessage message = Start(kMsgInvMove, 12);
    message.WriteInt(from).WriteInt(to);
    return message;
}

NetMessage RequestPetLibMessage(int32_t firstPosition) {
    NetMessage message = Start(kMsgRequestPetLib, 8);
    message.WriteInt(firstPosition);
    return message;
}

NetMessage RequestGazetteMessage(int32_t all) {
    NetMessage message = Start(kMsgRequestGazette, 8);
    message.WriteInt(all);
    return message;
}

bool ReadInventoryChange(NetMessage& fields, InventoryChange& change) {
    change = InventoryChange{};
    int32_t replace = 0;
    fields.ReadInt(replace);
    change.replace = replace == 1;
    for (int32_t guard = 0; guard <= kItemSlotCount; ++guard) {
        InventoryEntry entry;
        fields.ReadInt(entry.slot);
        if (fields.Failed()) return false;
        if (entry.slot == -1) return true;
        if (entry.slot < 0 || entry.slot >= kItemSlotCount) return false;
        fields.ReadByte(entry.kind).ReadInt(entry.valueA).ReadInt(entry.valueB);
        if (fields.Failed()) return false;
        change.entries.push_back(entry);
    }
    return false;  // more entries than slots
}

const char* DisconnectCodeText(int32_t code) {
    switch (code) {
        case 2: return "bad name or password";
        case 3: return "wrong password";
        case 4: return "account name taken";
        case 5: return "already online";
        case 6: return "old client version";
        case 7: return "temporarily banned";
        case 8: return "permanently banned";
        default: return "disconnected by the server";
    }
}
