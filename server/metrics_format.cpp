/*
 * Writes a snapshot as the Prometheus text exposition page. A Page collects each metric's HELP and
 * TYPE lines followed by its sample lines, and FormatMetrics goes through the snapshot in a fixed
 * order, declaring each metric once before its samples. Labels go in braces after the name.
 * Doubles are written with nine significant digits or as NaN and ±Inf, whole numbers in full.
 */
#include "server/metrics_format.h"

#include <cmath>
#include <cstdio>

namespace {
// Appends every line to one string; Take moves the text out, so each Page builds one page.
class Page {
public:
    // For example "# HELP wenlow_connections Open connections, logged in or not." followed by "#
    // TYPE wenlow_connections gauge".
    void Declare(const char* name, const char* type, const char* help) {
        text_ += "# HELP ";
        text_ += name;
        text_ += ' ';
        text_ += help;
        text_ += "\n# TYPE ";
        text_ += name;
        text_ += ' ';
        text_ += type;
        text_ += '\n';
    }
    // labels: "" or 'key="value"' pairs joined by commas (values here never need escaping).
    void Sample(const char* name, const std::string& labels, double value) {
        text_ += name;
        if (!labels.empty()) text_ += "{" + labels + "}";
        text_ += ' ';
        text_ += Number(value);
        text_ += '\n';
    }
    // Counts take this overload and print exactly, where %.9g would round anything past nine
    // digits.
    void Sample(const char* name, const std::string& labels, uint64_t value) {
        text_ += name;
        if (!labels.empty()) text_ += "{" + labels + "}";
        text_ += ' ';
        text_ += std::to_string(value);
        text_ += '\n';
    }
    std::string Take() { return std::move(text_); }

private:
    static std::string Number(double value) {
        // The exposition format spells these NaN, +Inf and -Inf, which %g writes differently.
        if (std::isnan(value)) return "NaN";
        if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
        char text[64];
        // %.9g keeps 0.0125 as 0.0125 and writes 1234567890.5 as 1.23456789e+09.
        std::snprintf(text, sizeof text, "%.9g", value);
        return text;
    }
    std::string text_;
};

// Label("place", "farm") gives place="farm"; the value is put in as it is.
std::string Label(const char* key, const char* value) { return std::string(key) + "=\"" + value + "\""; }
}  // namespace

std::string FormatMetrics(const MetricsSnapshot& s) {
    Page page;
    page.Declare("wenlow_players", "gauge", "Logged-in players, by where they are.");
    // Cast so the whole-number overload prints the counts.
    page.Sample("wenlow_players", Label("place", "farm"), static_cast<uint64_t>(s.farmPlayers));
    page.Sample("wenlow_players", Label("place", "world"), static_cast<uint64_t>(s.worldPlayers));

    page.Declare("wenlow_connections", "gauge", "Open connections, logged in or not.");
    page.Sample("wenlow_connections", "", static_cast<uint64_t>(s.connections));

    page.Declare("wenlow_tick_duration_seconds", "summary",
                 "Time one server tick takes; quantiles over the recent ticks, count and sum over the run.");
    // %g turns 0.5, 0.9 and 0.99 into the labels quantile="0.5" and so on; an empty window's NaN
    // prints as NaN.
    for (size_t i = 0; i < kTickQuantileCount; ++i) {
        char quantile[16];
        std::snprintf(quantile, sizeof quantile, "%g", kTickQuantiles[i]);
        page.Sample("wenlow_tick_duration_seconds", Label("quantile", quantile), s.tickQuantileSeconds[i]);
    }
    // _sum and _count follow the quantiles under the summary's own declaration, with no HELP or
    // TYPE lines of their own.
    page.Sample("wenlow_tick_duration_seconds_sum", "", s.tickSecondsSum);
    page.Sample("wenlow_tick_duration_seconds_count", "", s.ticks);

    const ServerCounters& c = s.counters;
    page.Declare("wenlow_messages_received_total", "counter", "Messages received from clients.");
    page.Sample("wenlow_messages_received_total", "", c.messagesReceived);
    page.Declare("wenlow_messages_dropped_total", "counter",
                 "Messages received from clients and dropped over their connection's message budget.");
    page.Sample("wenlow_messages_dropped_total", "", c.messagesDropped);
    page.Declare("wenlow_receive_dropped_total", "counter",
                 "Messages read from clients and dropped because the receive queue, or the sender's share "
                 "of it, was full.");
    page.Sample("wenlow_receive_dropped_total", "", c.receiveDropped);
    page.Declare("wenlow_messages_sent_total", "counter", "Messages sent, one for each connection sent to.");
    page.Sample("wenlow_messages_sent_total", "", c.messagesSent);

    page.Declare("wenlow_logins_total", "counter", "Logins that ended in play, new accounts included.");
    page.Sample("wenlow_logins_total", "", c.logins);
    page.Declare("wenlow_login_refusals_total", "counter", "Logins refused, by reason.");
    // One sample for each reason, zeros included, so every reason label appears on each page.
    for (size_t i = 0; i < c.loginRefusals.size(); ++i) {
        page.Sample("wenlow_login_refusals_total", Label("reason", LoginRefusalLabel(static_cast<LoginRefusal>(i))),
                    c.loginRefusals[i]);
    }
    page.Declare("wenlow_disconnects_total", "counter", "Connections that left the server, by reason.");
    // The index is the enum value, matching the order Disconnected counts in.
    for (size_t i = 0; i < c.disconnects.size(); ++i) {
        page.Sample("wenlow_disconnects_total",
                    Label("reason", DisconnectReasonLabel(static_cast<DisconnectReason>(i))), c.disconnects[i]);
    }

    page.Declare("wenlow_send_queue_bytes", "gauge", "Bytes queued for sending that the sockets have not taken yet.");
    page.Sample("wenlow_send_queue_bytes", "", s.sendQueueBytes);
    // The page ends with the send-queue gauge; Take hands over the whole text.
    return page.Take();
}
