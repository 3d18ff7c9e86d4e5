// Random fields for the reader of every message struct. The first byte picks the message;
// the rest are its fields. Whatever reads must write back to bytes that read again to the
// same bytes, in a buffer exactly as long as Size says.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "protocol/protocol.h"

namespace {
template <class M>
void Check(NetMessage& fields) {
    M message;
    if (!message.Read(fields)) return;
    const NetMessage once = Encode(message);
    if (once.Failed() || once.Length() != 4 + message.Size()) std::abort();
    M again;
    if (!DecodePayload(once.Data(), once.Length(), again)) std::abort();
    const NetMessage twice = Encode(again);
    if (twice.Length() != once.Length() || std::memcmp(twice.Data(), once.Data(), static_cast<size_t>(once.Length())) != 0) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 16384) return 0;
    NetMessage fields(static_cast<int32_t>(size - 1));
    fields.WriteBytes(data + 1, static_cast<int32_t>(size - 1));
    fields.Seek(0);
    const size_t pick = data[0] % ProtocolMessages::kCount;
    size_t index = 0;
    ProtocolMessages::ForEach([&]<class M>() {
        if (index++ == pick) Check<M>(fields);
    });
    return 0;
}
