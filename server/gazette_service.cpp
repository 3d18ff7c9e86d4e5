/*
 * Owns a GazetteStore, loading it when constructed and saving on request.
 */
#include "server/gazette_service.h"

GazetteService::GazetteService(std::string path) : store_(std::move(path)) { store_.Load(); }

void GazetteService::Save() { store_.Save(); }
