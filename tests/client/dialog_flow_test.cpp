// The dialogs as a player meets them: the guide on a fresh start, logging on, the EULA that
// cannot be skipped, the main menu, and typing into the chat.

#include "client/dialogs.h"
#include "engine/sound.h"
#include "tests/client/client_fixture.h"
#include "tests/support/whole_file.h"

namespace {

// Screen positions that the tests click; they must follow the dialogs' layout if it moves.
constexpr int kGuideContinueX = 400, kGuideContinueY = 420;
constexpr int kLogOnX = 470, kLogOnY = 570;
constexpr int kLogInX = 250, kLogInY = 420;
constexpr int kCancelX = 550, kCancelY = 420;
constexpr int kNameFieldX = 300, kNameFieldY = 356;
constexpr int kYesX = 300, kNoX = 500, kYesNoY = 557;
constexpr int kMenuX = 400, kMenuContinueY = 187, kMenuQuitY = 382;

class DialogFlowTest : public ClientTest {
protected:
    // Sends both the key-down and the key-up, then runs a frame so whatever the key opened or
    // closed is in place before the test checks.
    void PressKey(int key) {
        game_->onKey(key, true);
        game_->onKey(key, false);
        Frame();
    }
    // Logs on and lets the server accept: the EULA is then pending.
    void LogOnAndStartPlaying() {
        // Accepting the log-on makes the EULA the current dialog; the assert stops a test early if
        // that setup fails.
        LogOn();
        Deliver(StartPlayingMessage{});
        Frame();
        ASSERT_TRUE(game_->dialogs().isCurrent(game_->eulaDialog()));
    }
};

TEST_F(DialogFlowTest, FreshStartShowsVaduvTwiceThenNeverAgain) {
    Start();
    Frame();
    ASSERT_TRUE(game_->dialogs().isCurrent(game_->guideDialog()));
    EXPECT_NE(TextIn(3).find("Welcome to Wenlow!"), std::string::npos);
    EXPECT_FALSE(drawing_.device.DrawsOf("dat\\vaduv1.png").empty());
    // The tutorial state file is written as soon as the guide starts; only its first two
    // characters are checked.
    EXPECT_EQ(ReadWholeFile(folder_.Path() + "tutorialState.dat").substr(0, 2), "ia");

    Click(kGuideContinueX, kGuideContinueY);
    Frame();
    ASSERT_TRUE(game_->dialogs().isCurrent(game_->guideDialog()));
    EXPECT_NE(TextIn(3).find("First things first."), std::string::npos);
    Click(kGuideContinueX, kGuideContinueY);
    Frame();
    EXPECT_FALSE(game_->dialogs().isOpen());
    EXPECT_TRUE(game_->guide().empty());

    // Destroying the client and starting a new one in the same folder shows that the finished
    // tutorial is read back from the file.
    game_.reset();
    Start();
    Frame();
    EXPECT_FALSE(game_->dialogs().isOpen()) << "flag 0 is kept in tutorialState.dat";
}

TEST_F(DialogFlowTest, StatusLineShowsTheVersionAtStart) {
    SkipTutorial();
    Start();
    Frame();
    // The version is printed with six decimals and matches the 0.34 the log-in message carries.
    EXPECT_EQ(game_->statusLine(), "Wenlow version 0.340000");
    EXPECT_NE(TextIn(1).find("Wenlow version 0.340000"), std::string::npos);
}

TEST_F(DialogFlowTest, LogInNeedsBothFieldsAndEnterMovesBetweenThem) {
    SkipTutorial();
    Start();
    Click(kLogOnX, kLogOnY);
    ASSERT_TRUE(game_->dialogs().isCurrent(game_->logInDialog()));
    EXPECT_NE(TextIn(2).find("Cancel Log In"), std::string::npos);

    // With both fields empty, Log In neither connects nor closes the dialog.
    Click(kLogInX, kLogInY);
    EXPECT_EQ(link_.connects, 0) << "both fields empty";
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->logInDialog()));

    Click(kNameFieldX, kNameFieldY);
    ASSERT_EQ(game_->ui().keyboardFocus, ClientGame::kNameFieldId);
    // The space and the '!' are not accepted, leaving "tester". Enter while the password is still
    // empty moves the focus to the password field instead of logging in.
    Type("te st!er\r");
    Frame();
    EXPECT_EQ(game_->nameField().text, "tester");
    EXPECT_EQ(game_->ui().keyboardFocus, ClientGame::kPasswordFieldId) << "Enter with the password empty";
    Type("pw");
    Frame();
    // The password field shows one '*' for each character typed.
    EXPECT_EQ(game_->passwordField().shownText(), "**");
    // With both fields filled, Enter connects once and closes the dialog.
    Type("\r");
    Frame();
    EXPECT_EQ(link_.connects, 1);
    EXPECT_FALSE(game_->dialogs().isOpen());
}

TEST_F(DialogFlowTest, AFastClickOnLogOnIsNotTakenByTheDialogsCancelOfTheSameId) {
    SkipTutorial();
    Start();
    // A press and release within a single frame on Log On must open the dialog and leave it open.
    // A button of the new dialog sharing the same id must not take the click.
    QuickClick(kLogOnX, kLogOnY);
    Frame();
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->logInDialog()));
}

TEST_F(DialogFlowTest, CancelLogInClosesWithoutConnecting) {
    SkipTutorial();
    Start();
    Click(kLogOnX, kLogOnY);
    Click(kCancelX, kCancelY);
    EXPECT_FALSE(game_->dialogs().isOpen());
    EXPECT_EQ(link_.connects, 0);
}

TEST_F(DialogFlowTest, EulaCannotBeSkippedByEscapeOrTheGuide) {
    SkipTutorial();
    Start();
    LogOnAndStartPlaying();

    // Escape may put the main menu over the EULA, but once the menu closes the EULA comes back.
    // The guide brought up by a refusal from the server also returns to the EULA after Continue.
    PressKey(vk::kEscape);
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->mainMenu()));
    PressKey(vk::kEscape);
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->eulaDialog())) << "back as soon as the menu closes";

    Deliver(CantPayMessage{});
    Frame();
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->guideDialog()));
    Click(kGuideContinueX, kGuideContinueY);
    Frame();
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->eulaDialog()));

    // Only Yes clears the pending EULA; it then asks for the gazette with `all` set to 0 and keeps
    // the connection.
    Click(kYesX, kYesNoY);
    Frame();
    EXPECT_FALSE(game_->eulaPending());
    EXPECT_FALSE(game_->dialogs().isOpen());
    RequestGazetteMessage request;
    ASSERT_TRUE(LastSent(request));
    EXPECT_EQ(request.all, 0);
    EXPECT_TRUE(game_->connection().connected());
}

TEST_F(DialogFlowTest, EulaNoDisconnects) {
    SkipTutorial();
    Start();
    LogOnAndStartPlaying();
    // No drops the connection with its own message, and no gazette request is sent.
    Click(kNoX, kYesNoY);
    Frame();
    EXPECT_FALSE(game_->connection().connected());
    EXPECT_EQ(game_->statusLine(), "Disconnected from server.");
    EXPECT_FALSE(game_->dialogs().isOpen());
    EXPECT_EQ(CountSent<RequestGazetteMessage>(), 0);
}

TEST_F(DialogFlowTest, ALostConnectionTakesTheEulaAway) {
    SkipTutorial();
    Start();
    LogOnAndStartPlaying();
    // A lost connection removes the EULA and clears the pending flag, so it does not come back
    // after the close.
    link_.endpoint.DeliverLocal(0, kMsgClose);
    Frame();
    Frame();
    EXPECT_FALSE(game_->dialogs().isOpen());
    EXPECT_FALSE(game_->eulaPending());
    EXPECT_EQ(game_->statusLine(), "The server has disconnected you.");
}

TEST_F(DialogFlowTest, EscapeOpensAndClosesTheMenuAndReplacesOtherDialogs) {
    SkipTutorial();
    Start();
    PressKey(vk::kEscape);
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->mainMenu()));
    PressKey(vk::kEscape);
    EXPECT_FALSE(game_->dialogs().isOpen());
    Click(kLogOnX, kLogOnY);
    // Escape over the log-in dialog replaces it with the main menu, and the menu's Continue leaves
    // no dialog open.
    PressKey(vk::kEscape);
    EXPECT_TRUE(game_->dialogs().isCurrent(game_->mainMenu()));
    Click(kMenuX, kMenuContinueY);
    EXPECT_FALSE(game_->dialogs().isOpen());

    PressKey(vk::kEscape);
    // The menu's Quit is seen through the fixture's count of quit requests.
    Click(kMenuX, kMenuQuitY);
    EXPECT_EQ(quits_, 1);
}

TEST_F(DialogFlowTest, SoundSwitchClicksOnlyWhenTurnedOn) {
    constexpr int kSoundsY = 343;
    SkipTutorial();
    Start();
    Sound* click = drawing_.context.GetSound("dat\\zwick.wav");
    ASSERT_TRUE(click && click->Loaded());
    // The lambda reports whether the click sound is playing and stops it, so each check sees only
    // what happened since the last one. The first call clears any sound from opening the menu.
    auto clicking = [&] {
        const bool playing = drawing_.sounds.Mixer().IsPlaying(click->VoiceId(0));
        drawing_.sounds.Mixer().Stop(click->VoiceId(0));
        return playing;
    };
    PressKey(vk::kEscape);
    clicking();
    // Turning sounds off plays no click; turning them back on plays one.
    Click(kMenuX, kSoundsY);  // "Sounds are ON"
    EXPECT_FALSE(drawing_.sounds.SoundsOn());
    EXPECT_FALSE(clicking());
    Frame();
    EXPECT_NE(TextIn(2).find("Sounds are OFF"), std::string::npos);
    Click(kMenuX, kSoundsY);  // "Sounds are OFF"
    EXPECT_TRUE(drawing_.sounds.SoundsOn());
    EXPECT_TRUE(clicking());
}

TEST_F(DialogFlowTest, TypingStartsAChatLineAndEnterSendsIt) {
    SkipTutorial();
    Start();
    LogOn();
    // '+' does not focus the chat field.
    Type("+");
    Frame();
    EXPECT_EQ(game_->ui().keyboardFocus, 0) << "'+' does not start a chat line";

    // Only the Enter that arrives with the chat field focused sends.
    Type("\r");  // the Enter that focuses the field does not send
    Frame();
    EXPECT_EQ(game_->ui().keyboardFocus, ClientGame::kChatFieldId);
    Type("\r");  // an empty line is never sent
    Frame();
    EXPECT_EQ(CountSent<SchatMessage>(), 0);

    // The control characters 0x01 and 0x7f are dropped from the line, and the field is emptied
    // once the line is sent.
    Type("hello\x01\x7f there\r");
    Frame();
    SchatMessage chat;
    ASSERT_TRUE(LastSent(chat));
    EXPECT_EQ(chat.line, "hello there");
    EXPECT_TRUE(game_->chatField().text.empty());
}

TEST_F(DialogFlowTest, HelpAndCreditsShowTheirFiles) {
    SkipTutorial();
    Start();
    game_->openHelp(1);
    Frame();
    // The help file is read from the source tree's dat folder. The dialog's text must hold no
    // carriage returns, and its first 20 characters must equal the file's.
    std::string help = ReadWholeFile(std::string(WENLOW_SOURCE_DIR) + "/dat/help1.txt");
    ASSERT_FALSE(help.empty());
    auto& dialog = static_cast<TextPageDialog&>(game_->dialogs().currentDialog());
    EXPECT_EQ(dialog.text().find('\r'), std::string::npos);
    EXPECT_EQ(dialog.text().substr(0, 20), help.substr(0, 20));
}

}  // namespace
