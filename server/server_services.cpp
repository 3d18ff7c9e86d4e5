#include "server/server_services.h"

#include "server/rudoze_vizo_store.h"

RudozeVizo::RudozeVizo() { saveTimer_.Arm(1000); }

void RudozeVizo::PeriodicWork() {
    if (!saveTimer_.Expired()) return;
    Save();
    saveTimer_.Arm(1000);
}

std::unique_ptr<RudozeVizo> CreateRudozeVizo() { return std::make_unique<StoredRudozeVizo>(); }
