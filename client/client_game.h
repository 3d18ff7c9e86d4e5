#pragma once
// The game client. It routes: input, update and draw go to the current screen (or, while one
// runs, the minigame instead) and to the dialog layer; the server's messages go to the handler groups
// registered on the client's own registry. It keeps the connection, the status line, the chat
// log, the guide's queue and the tutorial flags; what a log-out forgets lives in the session.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "base/deadline_timer.h"
#include "client/client_connection.h"
#include "client/client_session.h"
#include "client/gazette_entries.h"
#include "client/guide_queue.h"
#include "client/inventory_view.h"
#include "client/pet_movement.h"
#include "client/pet_renderer.h"
#include "client/world_map.h"
#include "client/screen_registry.h"
#include "client/tutorial_flags.h"
#include "engine/input_handler.h"
#include "uikit/chat_log.h"
#include "uikit/chat_panel.h"
#include "uikit/layout_rect.h"
#include "uikit/routine.h"
#include "uikit/text_field.h"
#include "uikit/ui_state.h"
#include "uikit/widgets.h"

class DrawContext;
class MessageRegistry;
class ParticleEmitter;
class Picture;
class TypedCharRing;
class FarmScreen;
class WorldScreen;
class MainMenuDialog;
class LogInDialog;
class EulaDialog;
class TextPageDialog;
class GuideDialog;
class ReleasePetDialog;
class GazetteScreen;
class GazetteSummaryDialog;
class ArticleDialog;
class ClientMinigames;
class DesignerScreen;
class CommonBookScreen;

// What the client is handed by the program that runs it.
struct ClientEnvironment {
    DrawContext& context;
    TypedCharRing& typedChars;
    ServerLink& link;
    const MillisecondSource& clock;
    ConnectionSettings connection;
    std::string folder;               // of "npHistory.dat" and "tutorialState.dat" ("" = working directory)
    std::function<void()> requestQuit;  // "Quit Game"
};

// Windows virtual-key codes the client reacts to.
namespace vk {
inline constexpr int kTab = 9, kEnter = 13, kControl = 17, kEscape = 27, kLeft = 37, kUp = 38, kRight = 39,
                     kDown = 40;
}

class ClientGame : public InputHandler {
public:
    // Field ids (also their focus ids).
    static constexpr int kNameFieldId = 100, kPasswordFieldId = 101, kChatFieldId = 102, kTradeMoneyFieldId = 103,
                         kArticleFieldId = 104;

    explicit ClientGame(const ClientEnvironment& environment);
    ~ClientGame() override;
    ClientGame(const ClientGame&) = delete;
    ClientGame& operator=(const ClientGame&) = delete;

    void initialise();
    void shutdown();
    void update();
    void draw();

    void onKey(int virtualKey, bool isDown) override;
    void onChar(int ch) override;
    void onMouseMove(int x, int y) override;
    void onMouseButton(bool isLeft, bool isDown) override;

    // Connection.
    void connect();
    // Closes the connection and forgets the session (resetSession).
    void disconnect();
    // Forgets everything of the account that was logged on: money and its glide, the
    // administrator level, design slots, book ids and the book page, the inventory and any
    // drag, the trade and its money field, the farm and world pets and the selections, a
    // running minigame, and the dialogs that act for the account (all but the guide). The
    // chat log, the other text fields, the tutorial flags, the Gazette entries and the design
    // being edited stay.
    void resetSession();
    // The server's order to go, or the connection lost: disconnect, show why, back to the farm.
    void serverDisconnected(const char* reason);
    // The server accepted the log-in: fanfare, and the EULA until it is answered.
    void startPlaying();
    bool eulaPending() const { return eulaPending_; }
    void eulaAnswered() { eulaPending_ = false; }

    void setStatus(const std::string& text) { statusLine_ = text; }
    const std::string& statusLine() const { return statusLine_; }
    void addChatText(const std::string& text, int colour);

    // Screens.
    ScreenRegistry& screens() { return screens_; }
    void switchTo(ScreenId id);
    void switchToFarm() { switchTo(ScreenId::Farm); }
    bool isCurrentScreen(ScreenId id) const;
    void setDialogsEnabled(bool enabled) { dialogsEnabled_ = enabled; }

    // Dialogs.
    DialogLayer& dialogs() { return dialogs_; }
    void openMainMenu();
    void openLogIn();
    void openEula();
    void openCredits();
    void openHelp(int page);
    void openReleasePet();
    void openGazetteSummary();
    // The article editor for the Gazette entry at position (0-5), or for a new one (-1).
    void openArticle(int position);
    MainMenuDialog& mainMenu() { return *mainMenu_; }
    LogInDialog& logInDialog() { return *logIn_; }
    EulaDialog& eulaDialog() { return *eula_; }
    GuideDialog& guideDialog() { return *guideDialog_; }
    void requestQuit() {
        if (requestQuit_) requestQuit_();
    }

    // Guide and tutorial.
    GuideQueue& guide() { return guide_; }
    TutorialFlags& tutorial() { return tutorial_; }
    // Queues the tip of a flag not yet shown, marks it shown and writes the flags.
    void showTutorial(int flag, const std::string& text);
    // Queues the first of the tips not yet shown, if any (a screen's tips, one per visit).
    void showFirstNewTip(std::span<const TutorialTip> tips);

    // Services for screens, dialogs and handlers.
    DrawContext& context() { return context_; }
    const MillisecondSource& clock() const { return clock_; }
    Widgets& widgets() { return widgets_; }
    UiState& ui() { return ui_; }
    ClientSession& session() { return session_; }
    ClientConnection& connection() { return connection_; }
    const std::string& folder() const { return folder_; }
    TextField& nameField() { return nameField_; }
    TextField& passwordField() { return passwordField_; }
    TextField& chatField() { return chatField_; }
    TextField& tradeMoneyField() { return tradeMoneyField_; }
    TextField& articleField() { return articleField_; }
    const ChatLog& chatLog() const { return chatLog_; }
    ChatPanel& chatPanel() { return chatPanel_; }
    bool& chatExpanded() { return chatExpanded_; }
    bool chatUsable() const;
    void playSound(const char* fileName);
    void playClick() { playSound("dat\\zwick.wav"); }
    void stopSound(const char* fileName);
    ParticleEmitter* alertEmitter() { return alertEmitter_.get(); }
    ParticleEmitter* sparkEmitter() { return sparkEmitter_.get(); }
    ParticleEmitter* glowEmitter() { return glowEmitter_.get(); }
    PetRenderer& petRenderer() { return petRenderer_; }
    InventoryView& inventory() { return inventory_; }
    // The item name shown on a tag at the pointer this frame.
    void setTooltip(const std::string& text) { tooltipText_ = text; }
    void setCursor(const char* pictureFile, int offsetX, int offsetY);
    void hideCursor() { cursorPicture_ = nullptr; }
    bool cursorShown() const { return cursorPicture_ != nullptr; }
    // The running minigame, if any, and starting one.
    ClientMinigames& minigames() { return *minigames_; }
    bool minigameRunning() const;
    // Forgets held arrow keys and mouse buttons (a screen change starts from rest).
    void clearHeldInput();
    HeldArrows heldArrows() const { return {arrowLeft_, arrowRight_, arrowUp_}; }
    const ClientWorldMap& worldMap() const { return worldMap_; }
    ClientWorldMap& worldMap() { return worldMap_; }
    // Set while the world screen shows the own pet at the store.
    bool atStore() const { return atStore_; }
    // The Gazette's entries, kept for the whole run.
    GazetteEntries& gazette() { return gazette_; }
    // Whether the farm was entered more recently than the world: where the Gazette returns to.
    bool cameFromFarm() const { return cameFromFarm_; }
    void setCameFromFarm(bool fromFarm) { cameFromFarm_ = fromFarm; }
    void setAtStore(bool atStore) { atStore_ = atStore; }
    int frameCounter() const { return frameCounter_; }
    bool controlHeld() const { return controlHeld_; }

private:
    void updateDialogLayer();
    void drawScreen();
    void drawGuideMessage();
    void drawMoneyChange();
    void drawParticles();
    void drawCursor();
    void drawTooltip();

    DrawContext& context_;
    TypedCharRing& typedChars_;
    const MillisecondSource& clock_;
    std::string folder_;
    std::function<void()> requestQuit_;

    UiState ui_;
    LayoutRect layout_;
    Widgets widgets_;
    TextField nameField_, passwordField_, chatField_, tradeMoneyField_, articleField_;
    ChatLog chatLog_;
    ChatPanel chatPanel_;
    bool chatExpanded_ = false;
    bool atStore_ = false;
    bool cameFromFarm_ = true;
    GazetteEntries gazette_;

    ClientSession session_;
    ClientConnection connection_;
    GuideQueue guide_;
    TutorialFlags tutorial_;
    std::string statusLine_;
    bool eulaPending_ = false;

    ScreenRegistry screens_;
    std::unique_ptr<FarmScreen> farm_;
    std::unique_ptr<WorldScreen> world_;
    std::unique_ptr<DesignerScreen> designer_;
    std::unique_ptr<CommonBookScreen> book_;
    std::unique_ptr<RoutineSlot> screen_;
    bool dialogsEnabled_ = false;
    DialogLayer dialogs_;
    std::unique_ptr<MainMenuDialog> mainMenu_;
    std::unique_ptr<LogInDialog> logIn_;
    std::unique_ptr<EulaDialog> eula_;
    std::unique_ptr<TextPageDialog> credits_;
    std::unique_ptr<TextPageDialog> help_;
    std::unique_ptr<GuideDialog> guideDialog_;
    std::unique_ptr<ReleasePetDialog> releasePet_;
    std::unique_ptr<GazetteScreen> gazetteScreen_;
    std::unique_ptr<GazetteSummaryDialog> gazetteSummary_;
    std::unique_ptr<ArticleDialog> article_;
    std::unique_ptr<ClientMinigames> minigames_;
    PetRenderer petRenderer_;
    InventoryView inventory_;
    ClientWorldMap worldMap_;

    std::unique_ptr<ParticleEmitter> sparkEmitter_, glowEmitter_, alertEmitter_;
    Picture* cursorPicture_ = nullptr;
    int cursorOffsetX_ = 30, cursorOffsetY_ = 30;
    std::string tooltipText_;

    int frameCounter_ = 0;
    uint32_t frameTime_ = 0, previousFrameTime_ = 0;
    bool controlHeld_ = false;
    bool arrowLeft_ = false, arrowRight_ = false, arrowUp_ = false, arrowDown_ = false;
    bool leftHeld_ = false, rightHeld_ = false;
    bool initialised_ = false;
};
