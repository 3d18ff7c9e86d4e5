#pragma once
// Screens and dialogs as routines: a routine takes an event and answers with the routine that
// shall be current afterwards (usually itself). A RoutineSlot holds the current one and makes
// the changes: the old routine's Leave, the new one's Enter, then the new one is current.

enum class RoutineEvent { Enter = 1, Leave = 2, Update = 3, Draw = 4 };

class Routine {
public:
    virtual ~Routine() = default;
    virtual Routine* run(RoutineEvent event) = 0;
};

class RoutineSlot {
public:
    // initial is current but not yet entered: call start().
    explicit RoutineSlot(Routine& initial) : current_(&initial) {}

    Routine& current() const { return *current_; }
    bool is(const Routine& routine) const { return current_ == &routine; }

    // Enters the current routine (once, at the start).
    void start();
    // Leave the current routine, Enter next, make it current. Asking for the routine that is
    // already current does nothing, so a change asked for twice (by a button and by the
    // routine's answer) leaves once. A change asked for while one is being made (from a Leave
    // or an Enter) follows when that one is done.
    void changeTo(Routine& next);
    // Runs the current routine for an Update or Draw and honours its answer. A routine that
    // answers with itself stays current, even if it asked for a change on the way.
    void send(RoutineEvent event);

private:
    Routine* current_;
    Routine* pending_ = nullptr;
    bool changing_ = false;
};

// The dialog that is no dialog: it ignores every event.
class NoDialog : public Routine {
public:
    Routine* run(RoutineEvent) override { return this; }
};

// At most one modal dialog over the screen. No dialog is open while NoDialog is current.
class DialogLayer {
public:
    DialogLayer() : slot_(noDialog_) { slot_.start(); }
    DialogLayer(const DialogLayer&) = delete;
    DialogLayer& operator=(const DialogLayer&) = delete;

    bool isOpen() const { return !slot_.is(noDialog_); }
    Routine& currentDialog() const { return slot_.current(); }
    bool isCurrent(const Routine& dialog) const { return slot_.is(dialog); }
    void open(Routine& dialog) { slot_.changeTo(dialog); }
    void close() { slot_.changeTo(noDialog_); }
    void update() { slot_.send(RoutineEvent::Update); }
    void draw() { slot_.send(RoutineEvent::Draw); }
    // Leaves the open dialog (at shut-down).
    void shutdown() { close(); }

private:
    NoDialog noDialog_;
    RoutineSlot slot_;
};
