// Accounts and login: the greeting of a new connection, "namePass", new accounts, the
// password checks on the worker and the state sent after "startPlaying".

#include <chrono>
#include <cstdio>
#include <cstring>

#include "base/debug_output.h"
#include "base/name_index.h"
#include "base/text_helpers.h"
#include "base/word_filter.h"
#include "model/design_text.h"
#include "protocol/protocol.h"
#include "server/accounts.h"
#include "server/designs.h"
#include "server/server_context.h"
#include "server/server_handlers.h"
#include "server/user_file.h"

AccountsArea::AccountsArea(ServerContext& context, WorldPresence& presence, InventoryControl& inventory)
    : ctx_(context), presence_(presence), inventory_(inventory) {}

void AccountsArea::Register(ServerHandlers& handlers) {
    handlers.On<AcceptMessage>([this](int32_t sender, const AcceptMessage&) { OnAccept(sender); });
    handlers.On<CloseMessage>([this](int32_t sender, const CloseMessage&) {
        ctx_.CountClose(sender, ctx_.FindAnywhere(sender) != nullptr);
        presence_.Disconnect(sender);
    });
    // Refusals depend on how far the fields could be read, so the handler reads them itself.
    handlers.Add("namePass", SenderIn::Farm, [this](ServerPlayer& player, NetMessage& message) {
        OnNamePass(player, message);
    });
    // "getPortInfo" is accepted and answered with nothing.
    handlers.On<GetPortInfoMessage>([](int32_t, const GetPortInfoMessage&) {});
}

void AccountsArea::OnAccept(int32_t sender) {
    // A record still held under a reused connection id leaves as a closed connection does:
    // its trade ends and a logged-in player is saved.
    if (ctx_.FindAnywhere(sender)) {
        DebugPrintLine("FLXServer: a new connection %d replaces a record that was never closed", sender);
        presence_.Disconnect(sender);
    }

    ctx_.Send(sender, PlainTextGreetingMessage{});

    ctx_.Farm().Append(std::make_unique<ServerPlayer>(sender, CurrentCalendarTime()));

    ctx_.Send(sender, ConnectedMessage{sender});
}

void AccountsArea::Refuse(ServerPlayer& player, DisconnectCode code, LoginRefusal reason) {
    // The refused connection stays as a nameless record that holds nothing of the account.
    const int32_t id = player.connectionId_;
    player = ServerPlayer(id, CurrentCalendarTime());
    RefuseLogin(id, code, reason);
}

void AccountsArea::RefuseLogin(int32_t connectionId, DisconnectCode code, LoginRefusal reason) {
    ctx_.Counters().Refused(reason);
    ctx_.SendDisconnectOrder(connectionId, code);
}

void AccountsArea::OnNamePass(ServerPlayer& player, NetMessage& message) {
    const int32_t sender = player.connectionId_;
    if (player.IsLoggedIn() || player.loginPending_) {
        DebugPrintLine("Client Error: namePass from connection %d, which is already logging in or logged in", sender);
        return;
    }
    NamePassMessage login;
    const bool whole = login.Read(message);
    if (login.version != kClientVersion) {
        RefuseLogin(sender, DisconnectCode::OldVersion, LoginRefusal::OldVersion);
        return;
    }
    if (message.Length() > NamePassMessage::kFieldsLengthLimit) {
        RefuseLogin(sender, DisconnectCode::BadNamePassword, LoginRefusal::BadNamePassword);
        return;
    }
    // The texts end at their first NUL, as they always have. The name is cut to what the
    // record stores before anything looks at it, so every check below (online, user file,
    // name index) sees the name the account is saved under.
    char name[kAccountNameSize];
    CopyBounded(login.name.c_str(), kAccountNameSize, name, kAccountNameSize);
    const char* password = login.password.c_str();
    if (!whole || !name[0] || !password[0] || !IsUsableAccountName(name)) {
        RefuseLogin(sender, DisconnectCode::BadNamePassword, LoginRefusal::BadNamePassword);
        return;
    }
    if (ctx_.IsNameOnline(name)) {
        RefuseLogin(sender, DisconnectCode::AlreadyOnline, LoginRefusal::AlreadyOnline);
        return;
    }
    const uint32_t address = ctx_.Endpoint().PeerAddress(sender);
    if (const uint32_t wait = throttle_.WaitBefore(FoldedName(name), address, ctx_.Now()); wait > 0) {
        // Refused as a wrong password would be, so a guess made now tells nothing.
        int64_t skipped = 0;
        if (throttledLog_.Allow(skipped)) {
            DebugPrintLine("FLXServer: login for '%s' from %s refused unchecked after wrong passwords, %u s to wait"
                           " (%lld such lines left out)",
                           name, AddressText(address).c_str(), (wait + 999) / 1000, static_cast<long long>(skipped));
        }
        RefusePassword(player, LoginRefusal::Throttled);
        return;
    }

    // A fresh record, so nothing of an earlier refused attempt on this connection remains.
    // It stays nameless until the password is verified; what the user file says waits
    // beside it, so no right of the account reaches the connection before that.
    const CalendarTime now = CurrentCalendarTime();
    player = ServerPlayer(sender, now);

    // A save still on its way to the disk is newer than the file.
    const std::string savedPath = UserFilePath(name, ctx_.Data());
    std::string pendingText;
    const bool pending = ctx_.Files().Pending(savedPath, pendingText);
    const std::string path = pending ? savedPath : ctx_.Accounts().FindUserFile(name);
    PasswordWorker::Request request;
    request.serial = player.serial_;
    request.connectionId = sender;
    CopyBounded(password, kPasswordSize, player.password_, kPasswordSize);
    request.password = player.password_;
    if (path.empty()) {
        if (RefuseNewAccountWhileWritesFail(player, name)) return;
        if (!ctx_.Accounts().IsNameFree(name)) {
            Refuse(player, DisconnectCode::NameTaken, LoginRefusal::NameTaken);
            return;
        }
        request.job = PasswordWorker::Job::Hash;
        CopyBounded(name, kAccountNameSize, player.pendingName_, kAccountNameSize);
    } else {
        auto account = std::make_unique<ServerPlayer>(sender, now);
        account->SetAccountName(name);
        CopyBounded(player.password_, kPasswordSize, account->password_, kPasswordSize);
        const bool read = pending ? ReadUserFileText(pendingText, *account, now) : ReadUserFile(path, *account, now);
        if (!read) {
            // A damaged account file is never replaced by a new account of the same name.
            Refuse(player, DisconnectCode::WrongPassword, LoginRefusal::WrongPassword);
            return;
        }
        request.job = PasswordWorker::Job::Check;
        request.passwordLine = account->passwordLine_;
        CopyBounded(account->accountName_, kAccountNameSize, player.pendingName_, kAccountNameSize);
        unverified_[player.serial_] = Unverified{std::move(account), address};
    }
    player.loginPending_ = true;
    ctx_.Online().Add(player.pendingName_);
    passwords_.Submit(std::move(request));
}

void AccountsArea::TakePasswordResults() {
    // A login burst finishes in small batches until a share of the tick is spent; what is
    // left waits for the next tick, so the tick stays short however many results are ready.
    constexpr size_t kBatch = 4;
    constexpr auto kBudget = std::chrono::milliseconds(4);
    const auto started = std::chrono::steady_clock::now();
    while (passwords_.Outstanding() > 0) {
        std::vector<PasswordWorker::Result> results = passwords_.TakeResults(kBatch);
        if (results.empty()) return;
        for (PasswordWorker::Result& result : results) TakePasswordResult(result);
        if (std::chrono::steady_clock::now() - started >= kBudget) return;
    }
}

void AccountsArea::TakePasswordResult(PasswordWorker::Result& result) {
    Unverified login;
    if (const auto found = unverified_.find(result.request.serial); found != unverified_.end()) {
        login = std::move(found->second);
        unverified_.erase(found);
    }
    ServerPlayer* player = ctx_.FindAnywhere(result.request.connectionId);
    if (!player || player->serial_ != result.request.serial) return;  // gone meanwhile
    if (player->loginPending_) {
        if (result.request.job == PasswordWorker::Job::Check) {
            const bool matches = result.matches && login.account;
            FinishLogin(*player, matches, std::move(login));
        } else {
            CreateAccount(*player, std::move(result.hash));
        }
    } else if (player->IsLoggedIn() && result.request.job == PasswordWorker::Job::Hash && !result.hash.empty()) {
        // An old plain password or a weaker hash, now stored with today's cost.
        player->passwordLine_ = std::move(result.hash);
        player->saveTimer_.Clear();
    }
}

bool AccountsArea::RefuseNewAccountWhileWritesFail(ServerPlayer& player, const char* name) {
    if (!ctx_.Files().Failing()) return false;
    int64_t skipped = 0;
    if (refusedAccountLog_.Allow(skipped)) {
        DebugPrintLine("FLXServer: new account '%s' refused: files cannot be written (%d wait)"
                       " (%lld such lines left out)",
                       name, ctx_.Files().Queued(), static_cast<long long>(skipped));
    }
    Refuse(player, DisconnectCode::NotFound, LoginRefusal::ServerTrouble);
    return true;
}

void AccountsArea::RefusePassword(ServerPlayer& player, LoginRefusal reason) {
    const int32_t id = player.connectionId_;
    Refuse(player, DisconnectCode::WrongPassword, reason);
    ctx_.CloseWhenSent(id, DisconnectReason::LoginRefused);
}

void AccountsArea::FinishLogin(ServerPlayer& player, bool passwordMatches, Unverified login) {
    if (!passwordMatches) {
        if (login.account) {
            const char* name = login.account->accountName_;
            const int32_t failures = throttle_.Failed(FoldedName(name), login.address, ctx_.Now());
            DebugPrintLine("FLXServer: wrong password for account '%s' from %s on connection %d (%d in a row)", name,
                           AddressText(login.address).c_str(), player.connectionId_, failures);
        }
        RefusePassword(player, LoginRefusal::WrongPassword);
        return;
    }
    throttle_.Succeeded(FoldedName(login.account->accountName_));
    // The verified account becomes the connection's record; nothing of the nameless record
    // it replaces was changed while the login was pending (no handler but "namePass" runs).
    const uint64_t serial = player.serial_;
    player = std::move(*login.account);
    player.serial_ = serial;
    player.loginPending_ = false;
    player.pendingName_[0] = '\0';
    if (ctx_.Accounts().IsNameFree(player.accountName_)) {
        // A crash between an account's user file and its name-index entry: the index catches up.
        DebugPrintLine("FLXServer: account '%s' was missing from the name index; added", player.accountName_);
        ctx_.Accounts().AddName(player.accountName_);
    }
    const CalendarTime now = CurrentCalendarTime();
    if (player.banFlag_ == 1) {
        if (MinutesBetween(now, player.banEnd_) > 0) {
            Refuse(player, DisconnectCode::TemporarilyBanned, LoginRefusal::TemporarilyBanned);
            return;
        }
        player.banFlag_ = 0;
    }
    if (player.level_ == 10) {
        Refuse(player, DisconnectCode::PermanentlyBanned, LoginRefusal::PermanentlyBanned);
        return;
    }
    ++ctx_.Counters().logins;
    SendStartState(player);
    player.sessionStart_ = now;
    player.idleTimer_.Arm(kIdleSeconds, ctx_.Now());
    char text[128];
    std::snprintf(text, sizeof text, "** %s has joined.", player.ShownName());
    ctx_.SendSystemTextToList(ctx_.Farm(), text);
    ctx_.QueueEvent(static_cast<int32_t>(player.userId_), ServerEvent::kFriendLoggedOn, 0, 1, player.ShownName());
    SendPlayerListsText(player);

    // An old plain password, or a hash weaker than the ones made now, is hashed again while
    // the typed password is at hand.
    if (PasswordNeedsRehash(player.passwordLine_)) {
        PasswordWorker::Request request;
        request.job = PasswordWorker::Job::Hash;
        request.serial = player.serial_;
        request.connectionId = player.connectionId_;
        request.password = player.password_;
        passwords_.Submit(std::move(request));
    }
}

void AccountsArea::CreateAccount(ServerPlayer& player, std::string passwordHash) {
    if (passwordHash.empty()) {
        DebugPrintLine("FLXServer: no password hash for the new account '%s'", player.pendingName_);
        Refuse(player, DisconnectCode::NotFound, LoginRefusal::ServerTrouble);
        return;
    }
    if (RefuseNewAccountWhileWritesFail(player, player.pendingName_)) return;
    if (!ctx_.Accounts().IsNameFree(player.pendingName_)) {
        Refuse(player, DisconnectCode::NameTaken, LoginRefusal::NameTaken);
        return;
    }
    player.loginPending_ = false;
    player.SetAccountName(player.pendingName_);
    player.pendingName_[0] = '\0';
    player.userId_ = static_cast<uint32_t>(ctx_.Accounts().NextUserId());
    player.passwordLine_ = std::move(passwordHash);

    for (ItemSlot& item : player.items_) item = ItemSlot{};
    player.items_[0].kind_ = kPotionBrew;
    player.items_[11].kind_ = kPotionTonic;

    if (FILE* file = std::fopen(ctx_.DataPath("startingPet.dat").c_str(), "r")) {
        FarmPet& pet = player.pets_[0];
        ClearFarmPet(pet);
        if (!ReadDesignText(file, pet.design_, kFileVersion, true)) {
            DebugPrintLine("FLXServer: startingPet.dat could not be read whole");
        }
        std::fclose(file);
        pet.age_ = 0.0f;
        pet.lifespan_ = kNewPetLifespan;
        pet.red_ = pet.green_ = pet.blue_ = 128;
        pet.pattern_ = 0;
    }

    ++ctx_.Counters().logins;
    SendStartState(player);
    char text[128];
    std::snprintf(text, sizeof text, "** NEW PLAYER %s has joined.", player.ShownName());
    ctx_.SendSystemTextToList(ctx_.Farm(), text);
    // The user file is queued before the name index, so the index never names an account
    // whose file is not on disk (the writer keeps the order, also across failed writes).
    ctx_.SaveUser(player);
    ctx_.Accounts().AddName(player.accountName_);
    player.sessionStart_ = CurrentCalendarTime();
    player.idleTimer_.Arm(kIdleSeconds, ctx_.Now());
    SendPlayerListsText(player);
}

void AccountsArea::SendStartState(ServerPlayer& player) {
    const int32_t to = player.connectionId_;
    ctx_.Send(to, StartPlayingMessage{static_cast<int32_t>(player.userId_), to, player.level_});
    for (const PetDesign& design : player.designs_) {
        if (design.slotMarker_ != -1) ctx_.Send(to, GetPetDefMessage{design.slotMarker_, design});
    }
    ctx_.Send(to, BookIdsMessage(player));

    inventory_.SendInventory(player, -1);
    for (int slot = 0; slot < kFarmPetSlotCount; ++slot) {
        if (player.pets_[slot].IsOccupied()) ctx_.Send(to, GetFarmPetMessage{slot, player.pets_[slot]});
    }
    ctx_.SendMoney(player);
}

void AccountsArea::SendPlayerListsText(ServerPlayer& player) {
    const auto send = [&](const PlayerList& list, const char* title) {
        std::string text = title;
        int counted = 0;
        for (const auto& other : list) {
            if (other.get() == &player || !other->IsLoggedIn()) continue;
            if (counted == 3) break;
            if (counted > 0) text += ", ";
            text += other->ShownName();
            ++counted;
        }
        if (counted == 0) return;
        text += counted < 3 ? "." : ", ...";
        ctx_.SendSystemText(player.connectionId_, text.c_str());
    };
    send(ctx_.Farm(), "** Players on farm: ");
    send(ctx_.World(), "** Players in world: ");
}
