// Routine changes of screens and dialogs: Leave, Enter, then current, and each only once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "uikit/routine.h"

namespace {

// A routine that writes its events into a shared log and answers what the test says.
class LoggedRoutine : public Routine {
public:
    LoggedRoutine(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    Routine* run(RoutineEvent event) override {
        static const char* const kNames[] = {"", "Enter", "Leave", "Update", "Draw"};
        log_.push_back(name_ + " " + kNames[static_cast<int>(event)]);
        if (onEvent) onEvent(event);
        return answer ? answer : this;
    }
    std::function<void(RoutineEvent)> onEvent;
    Routine* answer = nullptr;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class UikitRoutineTest : public ::testing::Test {
protected:
    using Log = std::vector<std::string>;
    Log log_;
    LoggedRoutine a_{"A", log_}, b_{"B", log_}, c_{"C", log_};
    RoutineSlot slot_{a_};
};

TEST_F(UikitRoutineTest, AChangeLeavesEntersAndThenMakesCurrent) {
    slot_.start();
    slot_.send(RoutineEvent::Update);
    EXPECT_EQ(log_, (Log{"A Enter", "A Update"}));
    log_.clear();
    // B is made current only after its Enter.
    b_.onEvent = [&](RoutineEvent event) {
        if (event == RoutineEvent::Enter) {
            EXPECT_TRUE(slot_.is(a_));
        }
    };
    a_.answer = &b_;
    slot_.send(RoutineEvent::Draw);
    EXPECT_EQ(log_, (Log{"A Draw", "A Leave", "B Enter"}));
    EXPECT_TRUE(slot_.is(b_));
}

TEST_F(UikitRoutineTest, AChangeAskedForTwiceLeavesOnce) {
    slot_.start();
    log_.clear();
    // A button calls for B and the routine also answers B.
    a_.onEvent = [&](RoutineEvent event) {
        if (event == RoutineEvent::Draw) slot_.changeTo(b_);
    };
    a_.answer = &b_;
    slot_.send(RoutineEvent::Draw);
    EXPECT_EQ(log_, (Log{"A Draw", "A Leave", "B Enter"}));
    log_.clear();
    slot_.changeTo(b_);
    EXPECT_TRUE(log_.empty());

    // A routine that calls for a change and still answers with itself does not come back.
    b_.onEvent = [&](RoutineEvent event) {
        if (event == RoutineEvent::Update) slot_.changeTo(c_);
    };
    slot_.send(RoutineEvent::Update);
    EXPECT_EQ(log_, (Log{"B Update", "B Leave", "C Enter"}));
    EXPECT_TRUE(slot_.is(c_));
}

TEST_F(UikitRoutineTest, AChangeAskedForDuringAChangeFollowsIt) {
    slot_.start();
    log_.clear();
    b_.onEvent = [&](RoutineEvent event) {
        if (event == RoutineEvent::Enter) slot_.changeTo(c_);
    };
    slot_.changeTo(b_);
    EXPECT_EQ(log_, (Log{"A Leave", "B Enter", "B Leave", "C Enter"}));
    EXPECT_TRUE(slot_.is(c_));
}

TEST(UikitDialogLayerTest, OpensAndClosesThroughNoDialog) {
    std::vector<std::string> log;
    LoggedRoutine menu("Menu", log), login("LogIn", log);
    DialogLayer dialogs;
    EXPECT_FALSE(dialogs.isOpen());
    dialogs.update();
    dialogs.draw();
    dialogs.open(menu);
    EXPECT_TRUE(dialogs.isOpen());
    EXPECT_TRUE(dialogs.isCurrent(menu));
    dialogs.open(login);  // replaces the menu
    menu.answer = nullptr;
    login.onEvent = [&](RoutineEvent event) {
        if (event == RoutineEvent::Draw) dialogs.close();
    };
    dialogs.draw();
    EXPECT_FALSE(dialogs.isOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"Menu Enter", "Menu Leave", "LogIn Enter", "LogIn Draw", "LogIn Leave"}));
}

}  // namespace
