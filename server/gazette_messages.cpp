/*
 * Reads the Gazette's two client messages into plain values and builds its outgoing messages, each
 * written as the message id followed by its fields in the order the header lists them.
 * GazettePages turns the store's article list into "gazettePage" messages. ApplyGazetteChange
 * writes through the store, saves it, then reuses GazettePages with all set to 1 so the writer
 * gets the whole list back.
 */
#include "server/gazette_messages.h"

#include <memory>

#include "net/message_names.h"

bool ReadRequestGazette(NetMessage& message, int32_t& all) {
    // Set before the read so that all holds a defined value even when the message is too short and
    // false is returned.
    all = 0;
    message.ReadInt(all);
    return !message.Failed();
}

bool ReadGazetteChange(NetMessage& message, GazetteChange& change) {
    change = GazetteChange{};
    message.ReadInt(change.position).ReadInt(change.number);
    // The buffer has one byte past the limit, and ReadString is given the limit itself, so a
    // longer body is cut at kGazetteChangeBodyLimit as the header says.
    const auto body = std::make_unique<char[]>(kGazetteChangeBodyLimit + 1);
    message.ReadString(body.get(), kGazetteChangeBodyLimit);
    if (message.Failed()) return false;
    // The body is copied only after every field has been read without failure, so a failed read
    // leaves change at its reset defaults.
    change.body = body.get();
    return true;
}

NetMessage MakeRequestGazette(int32_t all) {
    NetMessage message(8);
    message.WriteInt(static_cast<int32_t>(kMsgRequestGazette)).WriteInt(all);
    return message;
}

NetMessage MakeGazetteChange(int32_t position, int32_t number, const std::string& body) {
    NetMessage message(static_cast<int32_t>(16 + body.size()));
    message.WriteInt(static_cast<int32_t>(kMsgGazetteChange)).WriteInt(position).WriteInt(number).WriteString(body);
    return message;
}

NetMessage MakeGazettePage(int32_t all, int32_t position, const GazetteArticle& article) {
    NetMessage message(static_cast<int32_t>(32 + article.date.size() + article.author.size() + article.body.size()));
    message.WriteInt(static_cast<int32_t>(kMsgGazettePage))
        .WriteInt(all)
        .WriteInt(position)
        .WriteInt(article.number)
        .WriteString(article.date)
        .WriteString(article.author)
        .WriteString(article.body);
    return message;
}

std::vector<NetMessage> GazettePages(const GazetteStore& gazette, int32_t all) {
    std::vector<NetMessage> pages;
    const auto& articles = gazette.Articles();
    // With all at 0 at most one page is made, for the front article, which Write keeps as the
    // newest; an empty store gives no page for either flag.
    const size_t count = all ? articles.size() : std::min<size_t>(articles.size(), 1);
    // The page's position is the article's index in the store, the same number a later
    // "gazetteChange" uses to rewrite it.
    for (size_t i = 0; i < count; ++i) pages.push_back(MakeGazettePage(all, static_cast<int32_t>(i), articles[i]));
    return pages;
}

std::vector<NetMessage> ApplyGazetteChange(GazetteStore& gazette, const GazetteChange& change,
                                           const std::string& author, const std::string& date) {
    // A refused Write (a position past the list, or the end-marker number) returns before Save, so
    // the file is only rewritten after a real change.
    if (!gazette.Write(change.position, change.number, author, date, change.body)) return {};
    gazette.Save();
    return GazettePages(gazette, 1);
}
