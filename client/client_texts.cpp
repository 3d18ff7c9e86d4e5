/*
 * Maps server codes to the fixed texts the client shows, and builds the few messages that need a
 * number or a name filled in. The code-to-text functions return pointers to string literals, so
 * their results stay valid for the whole run. The builders return std::string, formatted through
 * stack buffers that snprintf never overruns.
 */
#include "client/client_texts.h"

#include <cstdio>

#include "protocol/protocol_constants.h"

const char* DisconnectOrderText(int32_t code) {
    switch (code) {
    case 2: return "Bad name and/or password.  Please type them in again.";
    case 3: return "You typed in the wrong password for\nthis account.  Please try again.";
    case 4: return "Your new account name is already taken.\nPlease choose another and try again.";
    case 5: return "Someone with that name is already online.\nPlease wait and try again.";
    case 6: return "Your client has an old version number.\nPlease download and re-install the game, then log on again.";
    case 7: return "You have been temporarily banned from\nthis game.  Check back later.";
    case 8: return "This account has been permanently\nbanned from this game.";
    // Codes outside 2 to 8, including 0 and 1, fall back to the general disconnect text.
    default: return kServerDisconnectedText;
    }
}

const char* TradeFailText(int32_t reason) {
    switch (reason) {
    case 0: return "Sorry, that player is already trading with someone else.  Try again later.";
    case 1: return "Sorry, that player is already trading with you!";
    case 2:
        return "Sorry, but you don't have enough room to hold the items you're trading.  The trade is canceled; "
               "please try again.";
    case 3:
        return "Sorry, but that player doesn't have enough room to hold the items you're trading.  The trade is "
               "canceled; please try again.";
    case 4: return "Sorry, but your money amount was invalid.  The trade is canceled; please try again.";
    case 5: return "Sorry, but your trading partner's money amount was invalid.  The trade is canceled; please try again.";
    default: return "Sorry, trading with that player didn't work.  Try again.";
    }
}

std::string CantBuyText(int32_t price) {
    char text[160];
    // The 160-byte buffer holds this sentence with any int32 price, and snprintf would truncate
    // rather than overrun it.
    std::snprintf(text, sizeof text,
                  "Sorry, but you don't have $%d.  You can't afford to use this pet design to make a new pet.", price);
    return text;
}

std::string AdminMessageText(const std::string& sender, const std::string& text) {
    return "ADMIN " + sender + " says, " + text;
}

std::string VersionStatusText() {
    char text[64];
    // %f always prints six decimal places, so the version shows with trailing zeros.
    std::snprintf(text, sizeof text, "Wenlow version %f", static_cast<double>(kClientVersion));
    return text;
}
