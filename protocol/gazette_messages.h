#pragma once
// The Gazette, the administrators' newspaper.
//
//   "requestGazette" int32 all (0 = the newest article only)
//   "gazettePage"    int32 the request's all flag, int32 position in the list, int32 number,
//                    string date, string author, string body (one message per article)
//   "gazetteChange"  int32 position (-1 = a new article), int32 number, string body

#include <cstdint>
#include <string>

#include "protocol/protocol_message.h"

struct RequestGazetteMessage {
    static constexpr MessageId kId = kMsgRequestGazette;
    int32_t all = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GazettePageMessage {
    static constexpr MessageId kId = kMsgGazettePage;
    int32_t all = 0;
    int32_t position = 0;
    int32_t number = 0;
    std::string date;  // MM/DD/YY
    std::string author;
    std::string body;
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GazetteChangeMessage {
    static constexpr MessageId kId = kMsgGazetteChange;
    static constexpr int32_t kNewArticle = -1;
    int32_t position = kNewArticle;
    int32_t number = 0;
    std::string body;  // cut to kTextBound when read
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};
