// Random bytes as "log/totals.txt" and as the day's file: reading keeps whole lines only, and
// the written text reads back to the same counters.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/debug_output.h"
#include "server/totals_log_file.h"

namespace {
class FixedClock : public LogClock {
public:
    CalendarTime Now() const override { return CalendarTime{2026, 12, 15, 2, 10, 0, 0, 0}; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    static const FixedClock clock;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t half = size / 2;
    TotalsLogFile totals(clock, "/nonexistent-folder");
    totals.LoadTexts(text.substr(0, half), text.substr(half));
    totals.Add("money won by players", 3);
    const std::string allTime = totals.FileText(false);
    const std::string today = totals.FileText(true);

    TotalsLogFile again(clock, "/nonexistent-folder");
    again.LoadTexts(allTime, today);
    if (again.FileText(false) != allTime) std::abort();
    return 0;
}
