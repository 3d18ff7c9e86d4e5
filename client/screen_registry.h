#pragma once
// The client's screens by name. A screen is a routine (Enter, Leave, Update, Draw) in its own
// file, owning its own state; the client keeps one current screen and changes it through this
// registry. The farm is always there; the world, the designer, the Rudoze Vizo and the Gazette
// are added by the parts of the client that make them.

#include <array>

#include "uikit/routine.h"

enum class ScreenId { Farm, World, Designer, CommonBook, Gazette, Count };

const char* ScreenName(ScreenId id);

class ScreenRegistry {
public:
    void add(ScreenId id, Routine& screen) { screens_[static_cast<int>(id)] = &screen; }
    // Null when no screen of that name exists yet.
    Routine* find(ScreenId id) const { return screens_[static_cast<int>(id)]; }
    bool is(ScreenId id, const Routine& routine) const { return find(id) == &routine; }

private:
    std::array<Routine*, static_cast<int>(ScreenId::Count)> screens_{};
};
