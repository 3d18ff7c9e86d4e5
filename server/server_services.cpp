/*
 * Saves the catalogue from the tick each time its timer expires, re-arming the timer for 1000
 * after each save, and builds the file-backed catalogue.
 */
#include "server/server_services.h"

#include "server/rudoze_vizo_store.h"

bool RudozeVizo::SaveDue(uint32_t now) {
    if (!timerStarted_) {
        timerStarted_ = true;
        saveTimer_.Arm(1000, now);
    }
    return saveTimer_.Expired(now);
}

void RudozeVizo::PeriodicWork(uint32_t now) {
    if (!SaveDue(now)) return;
    Save();
    saveTimer_.Arm(1000, now);
}

std::unique_ptr<RudozeVizo> CreateRudozeVizo(const DataFolder& data) { return std::make_unique<StoredRudozeVizo>(data); }
