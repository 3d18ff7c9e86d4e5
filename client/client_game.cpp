/*
 * Runs the client. ClientGame owns the screens, dialogs, text fields, connection and particle
 * emitters, and every screen and dialog reaches the session, UI state and dialog layer through it.
 * The constructor only builds objects and registers the five screens; initialise must run before
 * the first frame to load the login history, world map, cursor and tutorial state and to create
 * the emitters. shutdown undoes this, and the destructor runs it after a successful initialise.
 * Each frame, update and draw, like the key and mouse handlers, hand control to a running
 * minigame; otherwise they go to the current screen and then the dialog layer.
 */
#include "client/client_game.h"

#include <cstdio>

#include "base/debug_output.h"
#include "client/client_minigames.h"
#include "client/client_texts.h"
#include "client/common_book_screen.h"
#include "client/designer_screen.h"
#include "client/dialogs.h"
#include "client/farm_screen.h"
#include "client/gazette_screen.h"
#include "client/world_screen.h"
#include "client/login_history.h"
#include "engine/draw_context.h"
#include "engine/game_files.h"
#include "engine/particle_emitter.h"
#include "engine/picture.h"
#include "engine/sound.h"
#include "engine/typed_chars.h"
#include "protocol/chat_messages.h"

namespace {
constexpr const char* kWelcomeText =
    "Welcome to Wenlow!  I'm Vaduv, and I'll be your guide.  This game is far from finished, but we're working hard, "
    "so here's your chance to create the online community YOU want!  Leave feedback on the forums, and help us "
    "start out right!";
constexpr const char* kFirstThingsText =
    "First things first.    After clicking on 'Continue', click on 'Design A Pet', and let's start making a pet "
    "design!";

TextField MakeField(int id, int maxLength, int fontSlot) { return TextField(id, maxLength, fontSlot); }
}  // namespace

// Text limits: name 25 characters, password 8, trade money 7, article 380; the last argument is
// the font slot.
ClientGame::ClientGame(const ClientEnvironment& environment)
    : context_(environment.context),
      typedChars_(environment.typedChars),
      clock_(environment.clock),
      folder_(environment.folder),
      requestQuit_(environment.requestQuit),
      widgets_(environment.context, ui_, layout_, environment.typedChars),
      nameField_(MakeField(kNameFieldId, 25, 3)),
      passwordField_(MakeField(kPasswordFieldId, 8, 3)),
      chatField_(MakeChatField()),
      tradeMoneyField_(MakeField(kTradeMoneyFieldId, 7, 2)),
      articleField_(MakeField(kArticleFieldId, 380, 1)),
      chatPanel_(environment.context, widgets_),
      connection_(environment.link, environment.clock, environment.connection),
      petRenderer_(environment.context),
      inventory_(*this) {
    nameField_.lettersAndDigitsOnly = true;
    passwordField_.password = true;
    passwordField_.lettersAndDigitsOnly = true;
    tradeMoneyField_.digitsOnly = true;
    articleField_.darkText = true;

    farm_ = std::make_unique<FarmScreen>(*this);
    screens_.add(ScreenId::Farm, *farm_);
    world_ = std::make_unique<WorldScreen>(*this);
    screens_.add(ScreenId::World, *world_);
    gazetteScreen_ = std::make_unique<GazetteScreen>(*this);
    screens_.add(ScreenId::Gazette, *gazetteScreen_);
    designer_ = std::make_unique<DesignerScreen>(*this);
    screens_.add(ScreenId::Designer, *designer_);
    book_ = std::make_unique<CommonBookScreen>(*this);
    screens_.add(ScreenId::CommonBook, *book_);
    // The farm is the starting screen.
    screen_ = std::make_unique<RoutineSlot>(*farm_);
    mainMenu_ = std::make_unique<MainMenuDialog>(*this);
    logIn_ = std::make_unique<LogInDialog>(*this);
    eula_ = std::make_unique<EulaDialog>(*this);
    credits_ = std::make_unique<TextPageDialog>(*this, TextPageDialog::Kind::Credits);
    help_ = std::make_unique<TextPageDialog>(*this, TextPageDialog::Kind::Help);
    guideDialog_ = std::make_unique<GuideDialog>(*this);
    releasePet_ = std::make_unique<ReleasePetDialog>(*this);
    gazetteSummary_ = std::make_unique<GazetteSummaryDialog>(*this);
    article_ = std::make_unique<ArticleDialog>(*this);
    minigames_ = std::make_unique<ClientMinigames>(*this);
}

ClientGame::~ClientGame() {
    if (initialised_) shutdown();
}

void ClientGame::initialise() {
    // Resets the UI state, so a second initialise starts without leftover focus.
    ui_ = UiState{};
    statusLine_ = VersionStatusText();
    layout_.gapX = layout_.gapY = 4;

    const LoginHistory history = LoginHistory::Read(folder_);
    nameField_.setText(history.name);
    passwordField_.setText(history.password);

    // A missing map is only logged and the game goes on without it.
    if (!worldMap_.load(ResolveGamePath(kWorldMapFileName).c_str())) {
        DebugPrintLine("Client Error: no world map %s: the world has no platforms and no flags", kWorldMapFileName);
    }
    screen_->start();
    chatLog_.clear();
    cursorPicture_ = context_.GetPicture("dat\\mouse.png");

    tutorial_.read(folder_);
    // Flag 0 is the welcome. Once shown it is written to the folder, so later starts skip it.
    if (!tutorial_.shown(0)) {
        guide_.say(kWelcomeText);
        guide_.say(kFirstThingsText);
        tutorial_.markShown(0);
        tutorial_.write(folder_);
    }

    sparkEmitter_ = std::make_unique<ParticleEmitter>(&context_, 1800, "dat\\flare-white.bmp", 17.0f, true);
    sparkEmitter_->lifeRange = {70.0f, 90.0f};
    sparkEmitter_->speedRange = {1.0f, 3.0f};
    glowEmitter_ = std::make_unique<ParticleEmitter>(&context_, 1800, "dat\\flare-white.bmp", 10.0f, true);
    glowEmitter_->lifeRange = {50.0f, 50.0f};
    glowEmitter_->speedRange = {1.0f, 1.0f};
    alertEmitter_ = std::make_unique<ParticleEmitter>(&context_, 600, "dat\\flare-white.bmp", 15.0f, false);
    alertEmitter_->lifeRange = {100.0f, 150.0f};
    alertEmitter_->speedRange = {1.0f, 1.0f};
    initialised_ = true;
}

void ClientGame::shutdown() {
    // Clearing the flag first makes a second call, the destructor's included, do nothing.
    if (!initialised_) return;
    initialised_ = false;
    minigames_->abandon();
    guide_.clear();
    dialogs_.shutdown();
    screen_->current().run(RoutineEvent::Leave);
    sparkEmitter_.reset();
    glowEmitter_.reset();
    alertEmitter_.reset();
}

// ---- connection ----

void ClientGame::connect() { connection_.connect(); }

// Resets the session even when no connection was open.
void ClientGame::disconnect() {
    connection_.close();
    resetSession();
}

void ClientGame::resetSession() {
    minigames_->abandon();
    session_.Reset();
    tradeMoneyField_.setText("");
    eulaPending_ = false;
    // A dialog left open would act for an account that is gone (the EULA's Yes, a slot's
    // save, an article); the guide's word stays.
    if (dialogs_.isOpen() && !dialogs_.isCurrent(*guideDialog_)) dialogs_.close();
}

// The session is cleared before the reason is shown, and then the farm screen is chosen.
void ClientGame::serverDisconnected(const char* reason) {
    disconnect();
    setStatus(reason);
    switchToFarm();
}

void ClientGame::startPlaying() {
    playSound("dat\\fanfare1.wav");
    // eulaPending_ makes updateDialogLayer reopen the EULA until it is answered.
    eulaPending_ = true;
    openEula();
}

void ClientGame::addChatText(const std::string& text, int colour) {
    // The colour is converted to 8 bits, so values above 255 wrap around; 300 becomes 44.
    chatLog_.addChatText(context_.FontSlot(chatField_.fontSlot), text, static_cast<uint8_t>(colour));
}

// ---- screens and dialogs ----

void ClientGame::switchTo(ScreenId id) {
    // An unregistered id is logged and the current screen stays.
    Routine* screen = screens_.find(id);
    if (!screen) {
        DebugPrintLine("Client: there is no %s screen yet", ScreenName(id));
        return;
    }
    screen_->changeTo(*screen);
}

bool ClientGame::isCurrentScreen(ScreenId id) const { return screens_.is(id, screen_->current()); }

void ClientGame::openMainMenu() { dialogs_.open(*mainMenu_); }
void ClientGame::openLogIn() { dialogs_.open(*logIn_); }
void ClientGame::openEula() { dialogs_.open(*eula_); }
void ClientGame::openCredits() { dialogs_.open(*credits_); }
// The page is set before opening so the dialog shows it from its first frame.
void ClientGame::openHelp(int page) {
    help_->setHelpPage(page);
    dialogs_.open(*help_);
}

void ClientGame::openReleasePet() { dialogs_.open(*releasePet_); }
void ClientGame::openGazetteSummary() { dialogs_.open(*gazetteSummary_); }
void ClientGame::openArticle(int position) {
    article_->edit(position);
    dialogs_.open(*article_);
}

void ClientGame::setCursor(const char* pictureFile, int offsetX, int offsetY) {
    cursorPicture_ = context_.GetPicture(pictureFile);
    cursorOffsetX_ = offsetX;
    cursorOffsetY_ = offsetY;
}

void ClientGame::clearHeldInput() {
    arrowLeft_ = arrowRight_ = arrowUp_ = arrowDown_ = false;
    leftHeld_ = rightHeld_ = false;
}

void ClientGame::showTutorial(int flag, const std::string& text) {
    if (tutorial_.shown(flag)) return;
    guide_.say(text);
    tutorial_.markShown(flag);
    tutorial_.write(folder_);
}

// Shows at most one tip per call, the first one not yet shown. With tips 3, 4 and 5 where 3 was
// already shown, only 4 appears.
void ClientGame::showFirstNewTip(std::span<const TutorialTip> tips) {
    for (const TutorialTip& tip : tips) {
        if (tutorial_.shown(tip.flag)) continue;
        showTutorial(tip.flag, tip.text);
        return;
    }
}

bool ClientGame::chatUsable() const {
    return !dialogs_.isOpen() && connection_.connected() && !isCurrentScreen(ScreenId::Designer);
}

// Stays silent when there is no sound manager or sounds are off.
void ClientGame::playSound(const char* fileName) {
    SoundManager* sounds = context_.Sounds();
    if (!sounds || !sounds->SoundsOn()) return;
    if (Sound* sound = context_.GetSound(fileName)) sound->PlaySound(false, 1.0f, 1.0f);
}

// Stops voice 0 whenever a sound manager exists, even when sounds are off.
void ClientGame::stopSound(const char* fileName) {
    SoundManager* sounds = context_.Sounds();
    Sound* sound = sounds ? context_.GetSound(fileName) : nullptr;
    if (sound && sound->Loaded()) sounds->Mixer().Stop(sound->VoiceId(0));
}

// ---- frame ----

void ClientGame::update() {
    ++frameCounter_;
    const uint32_t now = clock_.Now();
    // On the first frame the previous time equals now, so the first frame's elapsed time is 0.
    previousFrameTime_ = frameCounter_ == 1 ? now : frameTime_;
    frameTime_ = now;

    if (connection_.welcomeTimedOut()) {
        disconnect();
        setStatus(kFailedToConnectText);
    }
    connection_.heartbeat();
    // Emitters advance one step per frame, during minigames too.
    for (ParticleEmitter* emitter : {sparkEmitter_.get(), glowEmitter_.get(), alertEmitter_.get()}) {
        if (emitter) emitter->Update(1.0f);
    }
    // While a game runs it has the frame; the screen carries on where it was when it ends.
    if (minigames_->running()) {
        minigames_->runner().update();
        return;
    }
    screen_->send(RoutineEvent::Update);
    if (dialogsEnabled_) updateDialogLayer();
}

bool ClientGame::minigameRunning() const { return minigames_->running(); }

// The guide comes before the EULA: the EULA reopens only when the guide has nothing left and no
// other dialog is open.
void ClientGame::updateDialogLayer() {
    guide_.retireDone();
    if (!guide_.empty()) {
        if (!dialogs_.isCurrent(*guideDialog_)) dialogs_.open(*guideDialog_);
    } else if (eulaPending_ && !dialogs_.isOpen()) {
        // The EULA stays until it is answered, whatever closed it in between.
        openEula();
    }
    dialogs_.update();
}

// Each layer is drawn over the ones before it, so the tooltip comes last. Typed characters are
// cleared after the widgets have used them, so each one reaches the widgets for a single frame.
void ClientGame::draw() {
    widgets_.beginFrame();
    if (minigames_->running()) {
        minigames_->runner().draw();
    } else {
        drawScreen();
    }
    drawGuideMessage();
    drawParticles();
    drawMoneyChange();
    drawCursor();
    widgets_.endFrame();
    typedChars_.Clear();
    drawTooltip();
}

void ClientGame::drawScreen() {
    screen_->send(RoutineEvent::Draw);
    inventory_.draw();
    inventory_.drawDraggedItem();
    // Chat is drawn only on the farm and world screens while connected, and a line typed into the
    // panel is sent to the server.
    const bool chatScreen = isCurrentScreen(ScreenId::Farm) || isCurrentScreen(ScreenId::World);
    if (connection_.connected() && chatScreen) {
        if (auto line = chatPanel_.drawChatPanel(chatLog_, chatField_, chatExpanded_, atStore_)) {
            SchatMessage chat;
            chat.line = *line;
            connection_.send(chat);
        }
    }
    if (dialogsEnabled_) dialogs_.draw();
}

void ClientGame::drawGuideMessage() {
    const GuideMessage* first = guide_.first();
    if (!first) return;
    if (Picture* picture = context_.GetPicture(first->picture)) picture->DrawCentered(256, 344, true);
    widgets_.drawWrappedText(first->text, 3, 260, 140, 680);
}

void ClientGame::drawParticles() {
    ParticleEmitter::BeginParticles(context_);
    for (ParticleEmitter* emitter : {sparkEmitter_.get(), alertEmitter_.get(), glowEmitter_.get()}) {
        if (emitter) emitter->Draw();
    }
    ParticleEmitter::EndParticles(context_);
}

void ClientGame::drawMoneyChange() {
    // The amount rises 3 pixels per frame step k. With k = 10 the text box runs from 173,253 to
    // 373,293. Gains are green and losses red, and a negative amount already carries its minus
    // sign.
    const int k = session_.TakeMoneyDeltaFrame();
    if (k <= 0 || session_.moneyDelta == 0) return;
    char text[24];
    const bool gain = session_.moneyDelta > 0;
    std::snprintf(text, sizeof text, gain ? "+%d" : "%d", session_.moneyDelta);
    context_.DrawText(text, 3, gain ? 0 : 255, gain ? 255 : 0, 0, 255, static_cast<float>(203 - 3 * k),
                      static_cast<float>(283 - 3 * k), static_cast<float>(403 - 3 * k),
                      static_cast<float>(323 - 3 * k), true, false);
}

void ClientGame::drawCursor() {
    if (!cursorPicture_) return;
    const PointerPosition& mouse = context_.Mouse();
    cursorPicture_->DrawCentered(static_cast<float>(mouse.x + cursorOffsetX_),
                                 static_cast<float>(mouse.y + cursorOffsetY_), true);
}

void ClientGame::drawTooltip() {
    if (tooltipText_.empty()) return;
    const PointerPosition& mouse = context_.Mouse();
    if (Picture* tag = context_.GetPicture("dat\\potiontag.png")) {
        tag->DrawCentered(static_cast<float>(mouse.x - 70), static_cast<float>(mouse.y - 10), true);
    }
    context_.DrawText(tooltipText_.c_str(), 1, 0, 0, 0, 255, static_cast<float>(mouse.x - 370),
                      static_cast<float>(mouse.y - 18), static_cast<float>(mouse.x + 230),
                      static_cast<float>(mouse.y + 30), true, false);
    // The tooltip lasts one frame, so whoever wants it must set the text again every frame.
    tooltipText_.clear();
}

// ---- input ----

void ClientGame::onKey(int virtualKey, bool isDown) {
    if (minigames_->running()) {
        minigames_->runner().key(virtualKey, isDown);
        return;
    }
    // Acts on key release, unless Control is held. Tab makes the password field the focus from any
    // field except the password field, which hands focus to the name field; chat focus plus Tab
    // gives the password field.
    if (!isDown && dialogsEnabled_ && !controlHeld_) {
        if (virtualKey == vk::kEscape) {
            if (dialogs_.isCurrent(*mainMenu_) || designer_->isPartPicker(dialogs_.currentDialog())) {
                dialogs_.close();
            } else {
                openMainMenu();
            }
        } else if (virtualKey == vk::kTab) {
            ui_.keyboardFocus = ui_.keyboardFocus == kPasswordFieldId ? kNameFieldId : kPasswordFieldId;
        }
    }
    if (!isDown && isCurrentScreen(ScreenId::Designer) && !dialogs_.isOpen()) designer_->keyReleased(virtualKey);
    switch (virtualKey) {
    case vk::kEnter:
        if (isDown && chatUsable() && ui_.keyboardFocus != kChatFieldId) {
            ui_.keyboardFocus = kChatFieldId;
            ui_.focusChanged = true;
        }
        break;
    case vk::kControl: controlHeld_ = isDown; break;
    case vk::kLeft:
    case vk::kRight: {
        (virtualKey == vk::kLeft ? arrowLeft_ : arrowRight_) = isDown;
        if (!isDown) break;
        for (TextField* field : {&nameField_, &passwordField_, &articleField_}) {
            virtualKey == vk::kLeft ? field->cursorLeft() : field->cursorRight();
        }
        if (controlHeld_) virtualKey == vk::kLeft ? chatField_.cursorLeft() : chatField_.cursorRight();
        break;
    }
    case vk::kUp:
    case vk::kDown: {
        (virtualKey == vk::kUp ? arrowUp_ : arrowDown_) = isDown;
        if (!isDown) break;
        for (TextField* field : {&nameField_, &passwordField_}) virtualKey == vk::kUp ? field->older() : field->newer();
        if (controlHeld_) virtualKey == vk::kUp ? chatField_.older() : chatField_.newer();
        break;
    }
    default: break;
    }
}

void ClientGame::onChar(int ch) {
    // Enter, Escape (27), '+', '-' and '=' are ignored. Other typing moves the focus to chat
    // unless the trade money field has it; the character itself is not handled here.
    if (ch == '\r' || ch == 27 || ch == '+' || ch == '-' || ch == '=') return;
    if (!controlHeld_ && chatUsable() && ui_.keyboardFocus != kChatFieldId &&
        ui_.keyboardFocus != kTradeMoneyFieldId) {
        ui_.keyboardFocus = kChatFieldId;
    }
}

void ClientGame::onMouseMove(int x, int y) {
    // The position is stored before anything else so the cursor follows during minigames too.
    context_.Mouse() = {x, y};
    if (minigames_->running()) {
        minigames_->runner().mouseMove(x, y);
        return;
    }
    designer_->mouseMove(x, y);
}

void ClientGame::onMouseButton(bool isLeft, bool isDown) {
    if (minigames_->running()) {
        // A minigame receives only the left button.
        if (isLeft) minigames_->runner().leftButton(isDown);
        return;
    }
    (isLeft ? leftHeld_ : rightHeld_) = isDown;
    // The widgets see every button change, before any dialog check.
    widgets_.mouseButton(isLeft, isDown);
    if (!isLeft) return;
    const bool dialogOpen = dialogs_.isOpen();
    if (!isDown) {
        // A release always ends a drag, so an item never stays stuck to the pointer.
        if (isCurrentScreen(ScreenId::Designer)) designer_->release(dialogOpen);
        inventory_.drop(!dialogOpen);
        return;
    }
    // While a dialog is open, a press reaches no screen.
    if (dialogOpen) return;
    if (isCurrentScreen(ScreenId::Designer)) designer_->press();
    inventory_.beginDrag();
    if (isCurrentScreen(ScreenId::CommonBook)) book_->press();
    if (ui_.hot != 0) return;  // the press belongs to a widget
    const PointerPosition& mouse = context_.Mouse();
    // petAt's answer replaces the selection, so a click on empty ground also changes it.
    if (isCurrentScreen(ScreenId::Farm)) session_.selectedFarmPet = farm_->petAt(mouse.x, mouse.y);
    if (isCurrentScreen(ScreenId::World)) session_.selectedWorldPet = world_->petAt(mouse.x, mouse.y);
}
