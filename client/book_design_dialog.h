#pragma once
// The Rudoze Vizo's question about the design clicked: create a new pet from it (the potions
// on the ground slots decide its colour and qualities), mark it objectionable, or for
// administrators delete it.

#include "client/dialogs.h"

class BookDesignDialog : public DialogRoutine {
public:
    static constexpr int kCreateId = 401, kObjectId = 402, kDeleteId = 403, kCancelId = 410;

    using DialogRoutine::DialogRoutine;
    // The page position (0-24) of the entry the dialog is about.
    void setEntry(int position) { entry_ = position; }
    int entry() const { return entry_; }
    Routine* run(RoutineEvent event) override;

private:
    // The objection or deletion is followed by the page again, to show what changed.
    void refreshPage();

    int entry_ = 0;
};
