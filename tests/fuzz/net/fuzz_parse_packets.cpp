// Feeds arbitrary bytes through the packet parser, in one read or split in two as the
// client would receive them, then drains the queue through the receive pump into handlers
// that read the messages' fields.

#include <cstddef>
#include <cstdint>

#include "base/debug_output.h"
#include "net/memory_endpoint.h"
#include "net/message_names.h"
#include "net/receive_pump.h"
#include "protocol/protocol.h"

namespace {
MessageRegistry& Registry() {
    static MessageRegistry registry = [] {
        MessageRegistry r;
        r.Register("cchat", [](NetMessage& m) { CchatMessage().Read(m); }, {});
        r.Register("money", [](NetMessage& m) { MoneyMessage().Read(m); }, {});
        r.Register("inventoryChange", [](NetMessage& m) { InventoryChangeMessage().Read(m); }, {});
        r.Register("schat", {}, [](int32_t, NetMessage& m) { SchatMessage().Read(m); });
        r.Register("namePass", {}, [](int32_t, NetMessage& m) { NamePassMessage().Read(m); });
        return r;
    }();
    return registry;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SetDebugOutput(DebugTarget::Off);
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const bool serverSide = data[0] & 1;
    const size_t split = size > 2 ? data[1] % size : 0;
    data += 1;
    size -= 1;

    MemoryEndpoint endpoint(serverSide ? kServerSide : kClientSide);
    const int32_t count = static_cast<int32_t>(size);
    const int32_t first = static_cast<int32_t>(split < size ? split : size);
    // Client style: the unparsed rest of the first read is kept and parsed with the next.
    int32_t done = endpoint.ParseReceived(data, first, 1);
    if (done < 0 || done > first) __builtin_trap();
    done = endpoint.ParseReceived(data + done, count - done, 1);
    if (done < 0) __builtin_trap();
    if (serverSide) {
        ServerReceivePump(endpoint, Registry());
    } else {
        ReceivePump(endpoint, Registry());
    }
    if (!endpoint.ReceiveQueue().IsEmpty()) __builtin_trap();
    return 0;
}
