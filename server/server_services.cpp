#include "server/server_services.h"

RudozeVizo::RudozeVizo() { saveTimer_.Arm(1000); }

void RudozeVizo::PeriodicWork() {
    if (!saveTimer_.Expired()) return;
    Save();
    saveTimer_.Arm(1000);
}

void TotalsLog::Add(const char* name, int32_t amount) {
    Counter& counter = counters_[name ? name : ""];
    counter.allTime += amount;
    counter.today += amount;
}

int32_t TotalsLog::AllTime(const char* name) const {
    const auto found = counters_.find(name ? name : "");
    return found == counters_.end() ? 0 : found->second.allTime;
}

StatisticsSeries::StatisticsSeries(const char* name, int values, int s1, int s2, int s3)
    : name_(name ? name : ""), s1_(s1), s2_(s2), s3_(s3), sums_(values > 0 ? static_cast<size_t>(values) : 0, 0.0) {}

void StatisticsSeries::Set(int index, double value) {
    if (index >= 0 && index < static_cast<int>(sums_.size())) sums_[static_cast<size_t>(index)] += value;
}

double StatisticsSeries::Sum(int index) const {
    return index >= 0 && index < static_cast<int>(sums_.size()) ? sums_[static_cast<size_t>(index)] : 0.0;
}

StatisticsSeries* StatisticsSet::FindExisting(const char* name) {
    for (auto& series : series_) {
        if (series->Name() == name) return series.get();
    }
    return nullptr;
}

StatisticsSeries& StatisticsSet::Find(const char* name, int values, int s1, int s2, int s3) {
    if (StatisticsSeries* found = FindExisting(name)) return *found;
    series_.push_back(std::make_unique<StatisticsSeries>(name, values, s1, s2, s3));
    return *series_.back();
}

void StatisticsSet::Tick() {
    for (auto& series : series_) series->Tick();
}

void RecordSample(StatisticsSet& set, const char* name, int values, std::initializer_list<double> sample, int s1,
                  int s2, int s3) {
    StatisticsSeries& series = set.Find(name, values, s1, s2, s3);
    int index = 0;
    for (double value : sample) series.Set(index++, value);
    series.Commit();
}

std::unique_ptr<RudozeVizo> CreateRudozeVizo() { return std::make_unique<RudozeVizo>(); }
std::unique_ptr<Gazette> CreateGazette() { return std::make_unique<Gazette>(); }
std::unique_ptr<ChatBrain> CreateChatBrain() { return nullptr; }
