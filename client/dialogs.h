#pragma once
// The dialogs around the game: the main menu, the log-in dialog, the EULA, the credits and help
// pages, and the guide. Each is a routine of the dialog layer; Draw does the work.

#include <string>

#include "uikit/routine.h"

class ClientGame;

// A dialog routine with the client it belongs to.
class DialogRoutine : public Routine {
public:
    explicit DialogRoutine(ClientGame& game) : game_(game) {}

protected:
    // Closes the dialog layer (to no dialog); the answer for run.
    Routine* close();
    ClientGame& game_;
};

class MainMenuDialog : public DialogRoutine {
public:
    using DialogRoutine::DialogRoutine;
    Routine* run(RoutineEvent event) override;
};

class LogInDialog : public DialogRoutine {
public:
    using DialogRoutine::DialogRoutine;
    Routine* run(RoutineEvent event) override;

private:
    void logOn();
};

// Shown after every log-in; it cannot be skipped: until Yes or No, the client opens it again
// whenever no other dialog is open.
class EulaDialog : public DialogRoutine {
public:
    using DialogRoutine::DialogRoutine;
    Routine* run(RoutineEvent event) override;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A page of text from a file with a "Continue" button: the credits ("dat\credits.dat") or a help
// page ("dat\help%d.txt").
class TextPageDialog : public DialogRoutine {
public:
    enum class Kind { Credits, Help };
    TextPageDialog(ClientGame& game, Kind kind) : DialogRoutine(game), kind_(kind) {}
    void setHelpPage(int page) { helpPage_ = page; }
    Routine* run(RoutineEvent event) override;
    const std::string& text() const { return text_; }

private:
    Kind kind_;
    int helpPage_ = 0;
    std::string text_;
};

// The guide's message with a "Continue" button; the message itself is drawn over everything by
// the client (drawGuideMessage).
class GuideDialog : public DialogRoutine {
public:
    using DialogRoutine::DialogRoutine;
    Routine* run(RoutineEvent event) override;
};

// The newest Gazette article after a log-in, with "more" (the Gazette page) and "close".
class GazetteSummaryDialog : public DialogRoutine {
public:
    static constexpr int kCloseId = 410, kMoreId = 411;
    using DialogRoutine::DialogRoutine;
    Routine* run(RoutineEvent event) override;
};

// An administrator's new Gazette article, or an edit of one: an icon, the text, "Send".
class ArticleDialog : public DialogRoutine {
public:
    static constexpr int kSendId = 401, kCancelId = 409, kFirstIconId = 410, kIcons = 5;
    using DialogRoutine::DialogRoutine;
    // Which article the next opening edits: 0-5, or -1 (or anything else) for a new one.
    void edit(int position);
    int position() const { return position_; }
    int icon() const { return icon_; }
    Routine* run(RoutineEvent event) override;

private:
    int position_ = -1;
    int icon_ = 0;
};

// Ids of the dialogs' buttons.
namespace dialog_ids {
inline constexpr int kContinue = 200, kCredits = 201, kEula = 202, kSounds = 203, kQuit = 204, kGazette = 205;
inline constexpr int kLogIn = 1, kCancelLogIn = 3;
inline constexpr int kYes = 200, kNo = 201;
}  // namespace dialog_ids

// Sends the selected farm pet to the adoption agency after a confirmation. It closes itself
// when no farm pet is selected (the pet went away while it was open).
class ReleasePetDialog : public DialogRoutine {
public:
    static constexpr int kConfirmId = 401, kCancelId = 410;
    using DialogRoutine::DialogRoutine;
    Routine* run(RoutineEvent event) override;
};
