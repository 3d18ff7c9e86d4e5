/*
 * Switches routines with a loop, not recursion: a change asked for during a Leave or Enter is
 * parked in pending_ and taken by the next pass of the loop.
 */
#include "uikit/routine.h"

void RoutineSlot::start() {
    current_->run(RoutineEvent::Enter);
}

void RoutineSlot::changeTo(Routine& next) {
    if (changing_) {
        pending_ = &next;
        return;
    }
    changing_ = true;
    Routine* target = &next;
    while (target && target != current_) {
        pending_ = nullptr;
        current_->run(RoutineEvent::Leave);
        target->run(RoutineEvent::Enter);
        current_ = target;
        target = pending_;
    }
    pending_ = nullptr;
    changing_ = false;
}

void RoutineSlot::send(RoutineEvent event) {
    Routine* ran = current_;
    Routine* next = ran->run(event);
    if (next && next != ran) changeTo(*next);
}
