#pragma once
// The services the server core drives but does not implement itself: the design catalogue,
// the newspaper and the non-player pet's chat brain. The core creates them in its
// construction order, calls them from its tick steps and saves them at shutdown.

#include <cstdint>
#include <memory>

#include "base/data_folder.h"
#include "base/deadline_timer.h"
#include "base/text.h"

class RudozeVizoStore;

// The Rudoze Vizo: the shared catalogue of designs ("petTemplateLibrary.dat").
class RudozeVizo {
public:
    virtual ~RudozeVizo() = default;
    // Tick step: saves when the save timer has run out, then arms it for 1000 s (the first
    // call only arms it).
    virtual void PeriodicWork(uint32_t now);
    // Writes the catalogue file when it changed.
    virtual void Save() {}
    // Writes the catalogue file whether or not it changed and waits until it is on disk; the
    // core calls it at shutdown.
    virtual void SaveAtShutdown() { Save(); }
    // A change that must be saved soon.
    void MarkForSaving() {
        saveTimer_.Clear();
        timerStarted_ = true;
    }
    // The entries; null when this catalogue keeps none (the design handlers then do nothing).
    virtual RudozeVizoStore* Book() { return nullptr; }

protected:
    // Arms the timer on the first call; true when it has run out.
    bool SaveDue(uint32_t now);
    DeadlineTimer saveTimer_;
    bool timerStarted_ = false;
};

// The Gazette: the administrators' articles ("gazette.dat").
class Gazette {
public:
    virtual ~Gazette() = default;
    virtual void Save() {}
};

// The non-player pet's brain: learns chat lines said near the pet and answers them.
class ChatBrain {
public:
    virtual ~ChatBrain() = default;
    // Learns the cleaned line and returns the answer.
    virtual Text LearnAndReply(const char* cleanedLine) = 0;
    virtual bool Save(const char* path) = 0;
};

// The catalogue kept in "petTemplateLibrary.dat" of the data folder; the server makes the
// Gazette and the brain itself.
std::unique_ptr<RudozeVizo> CreateRudozeVizo(const DataFolder& data);
