// Random bytes as a user file: reading never fails past the account lines, and what the
// server writes for the player it read reads back to the same text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/debug_output.h"
#include "server/server_player.h"
#include "server/user_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    const CalendarTime now{2026, 12, 15, 2, 10, 0, 0, 0};
    const std::string text(reinterpret_cast<const char*>(data), size);
    ServerPlayer first(1, now);
    first.SetAccountName("Fuzzer");
    if (!ReadUserFileText(text, first, now)) return 0;
    const std::string written = UserFileText(first);

    ServerPlayer second(1, now);
    second.SetAccountName("Fuzzer");
    if (!ReadUserFileText(written, second, now)) std::abort();  // the server could not read its own file
    if (UserFileText(second) != written) std::abort();          // a save and a load changed the account
    return 0;
}
