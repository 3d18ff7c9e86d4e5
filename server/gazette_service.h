#pragma once
// The Gazette as the server core owns it: loaded from "gazette.dat" at server start and
// written again at shutdown. The "requestGazette" and "gazetteChange" handlers work on
// Store() with the functions of gazette_pages.h.

#include <string>

#include "server/gazette_store.h"
#include "server/server_services.h"

class GazetteService : public Gazette {
public:
    explicit GazetteService(std::string path = kGazetteFileName);
    void Save() override;
    GazetteStore& Store() { return store_; }

private:
    GazetteStore store_;
};
