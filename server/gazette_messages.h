#pragma once
// The Gazette's messages. The handlers find the sender (world or farm list, else
// "disconnectOrder" code 1) and check administrator rights; these build and read the fields.
//
//   "requestGazette" (client to server): int32 all (0 = the newest article only).
//   "gazettePage"    (server to client): int32 all, int32 position, int32 number,
//                                        string date, string author, string body.
//   "gazetteChange"  (client to server): int32 position (-1 = new), int32 number, string body.

#include <cstdint>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "server/gazette_store.h"

// The longest body a "gazetteChange" may carry; longer bodies are cut when read.
inline constexpr int32_t kGazetteChangeBodyLimit = 10000;

struct GazetteChange {
    int32_t position = -1;
    int32_t number = 0;
    std::string body;
};

// Reads "requestGazette"'s flag from a handler's message (cursor after the id).
bool ReadRequestGazette(NetMessage& message, int32_t& all);
// Reads "gazetteChange" from a handler's message (cursor after the id).
bool ReadGazetteChange(NetMessage& message, GazetteChange& change);

NetMessage MakeRequestGazette(int32_t all);
NetMessage MakeGazetteChange(int32_t position, int32_t number, const std::string& body);
NetMessage MakeGazettePage(int32_t all, int32_t position, const GazetteArticle& article);

// The answer to "requestGazette": the newest article when all is 0, else every article in
// list order; nothing for an empty Gazette.
std::vector<NetMessage> GazettePages(const GazetteStore& gazette, int32_t all);

// An administrator's "gazetteChange": writes the article with the author's name and today's
// date (MM/DD/YY), saves the file and returns every article (all = 1) for the sender. Nothing
// changes, and no page is returned, when the position names no article.
std::vector<NetMessage> ApplyGazetteChange(GazetteStore& gazette, const GazetteChange& change,
                                           const std::string& author, const std::string& date);
