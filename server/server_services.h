#pragma once
// The services the server core drives but does not implement itself: the design catalogue,
// the newspaper, the non-player pet's chat brain and the operator statistics. The core
// creates them in its construction order, calls them from its tick steps and saves them
// at shutdown; each is filled in by its own area.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/deadline_timer.h"
#include "net/text.h"

// The Rudoze Vizo: the shared catalogue of designs ("petTemplateLibrary.dat").
class RudozeVizo {
public:
    RudozeVizo();
    virtual ~RudozeVizo() = default;
    // Tick step: saves when the save timer has run out, then arms it for 1000 s.
    virtual void PeriodicWork();
    // Writes the catalogue file; the core calls it at shutdown.
    virtual void Save() {}
    // A change that must be saved soon.
    void MarkForSaving() { saveTimer_.Clear(); }

protected:
    DeadlineTimer saveTimer_;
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

// Named counters of game events, kept as all-time and today values.
class TotalsLog {
public:
    virtual ~TotalsLog() = default;
    void Add(const char* name, int32_t amount);
    int32_t AllTime(const char* name) const;
    // Tick step (force at shutdown): writing the counters belongs to the statistics area.
    virtual void Tick(bool force) {}

protected:
    struct Counter {
        int32_t allTime = 0;
        int32_t today = 0;
    };
    std::map<std::string, Counter> counters_;
};

// A periodic sample series: values are summed into the current sample until it is committed.
class StatisticsSeries {
public:
    StatisticsSeries(const char* name, int values, int s1, int s2, int s3);
    virtual ~StatisticsSeries() = default;
    void Set(int index, double value);
    void Commit() { ++samples_; }
    virtual void Tick() {}

    const std::string& Name() const { return name_; }
    int32_t Samples() const { return samples_; }
    double Sum(int index) const;

protected:
    std::string name_;
    int s1_, s2_, s3_;
    std::vector<double> sums_;
    int32_t samples_ = 0;
};

// Every series of the server, found by name and created on first use.
class StatisticsSet {
public:
    StatisticsSeries& Find(const char* name, int values, int s1 = 5, int s2 = 60, int s3 = 240);
    StatisticsSeries* FindExisting(const char* name);
    void Tick();

private:
    std::vector<std::unique_ptr<StatisticsSeries>> series_;  // creation order
};

// The services as this build makes them, called by the server in its construction order.
// The catalogue and the newspaper load their files here; there is no brain yet (nullptr).
std::unique_ptr<RudozeVizo> CreateRudozeVizo();
std::unique_ptr<Gazette> CreateGazette();
std::unique_ptr<ChatBrain> CreateChatBrain();

// One sample with up to four values, committed at once.
void RecordSample(StatisticsSet& set, const char* name, int values, std::initializer_list<double> sample,
                  int s1 = 5, int s2 = 60, int s3 = 240);
