#pragma once
// The texts the client shows for the server's answers: the status line for a
// "disconnectOrder" code and the guide's words for the refusals.

#include <cstdint>
#include <string>

inline constexpr const char* kServerDisconnectedText = "The server has disconnected you.";
inline constexpr const char* kFailedToConnectText = "Failed to connect to server.";
inline constexpr const char* kDisconnectedFromServerText = "Disconnected from server.";

// The status text of a "disconnectOrder" code; unknown codes give kServerDisconnectedText.
const char* DisconnectOrderText(int32_t code);
// The guide's text of a "tradeFail" reason; unknown reasons give the general one.
const char* TradeFailText(int32_t reason);

// "Sorry, but you don't have $N.  ..." for a "cantBuy" price.
std::string CantBuyText(int32_t price);
inline constexpr const char* kCantPayText =
    "Sorry, but you don't have $10.  This pet design can be used by other players to make new pets, but first you "
    "have to pay to publicize it.";
inline constexpr const char* kCantObjectMoreText = "Sorry, but you can only object to three pet designs per day.";
inline constexpr const char* kTemplateBadBoundsText =
    "Sorry, but this pet design has a problem. One or more parts are out-of-bounds.  They are colored red if they "
    "get out-of-bounds.";
inline constexpr const char* kPetTooOldText = "Gosh, you can't take your pet to minigames anymore, it's too old!";

// "ADMIN sender says, text".
std::string AdminMessageText(const std::string& sender, const std::string& text);

// The status line at start: "Wenlow version 0.340000".
std::string VersionStatusText();
