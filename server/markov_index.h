#pragma once
// A compact hash table from 64-bit keys to 32-bit values for the brain's look-ups: open
// addressing with linear probing, no removal (the brain only grows). One slot is 12 bytes,
// which keeps the look-up cost of a learned trigram far below a node-based map's.

#include <cstddef>
#include <cstdint>
#include <vector>

class MarkovIndex {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // The value stored for key, or kNone.
    uint32_t Find(uint64_t key) const {
        if (values_.empty()) return kNone;
        for (size_t slot = Slot(key);; slot = (slot + 1) & mask_) {
            if (values_[slot] == kNone) return kNone;
            if (keys_[slot] == key) return values_[slot];
        }
    }

    // Stores value under key (which must not be there yet). value must not be kNone.
    void Insert(uint64_t key, uint32_t value) {
        if ((count_ + 1) * 4 > values_.size() * 3) Grow();
        size_t slot = Slot(key);
        while (values_[slot] != kNone) slot = (slot + 1) & mask_;
        keys_[slot] = key;
        values_[slot] = value;
        ++count_;
    }

    size_t Count() const { return count_; }
    size_t MemoryBytes() const { return keys_.capacity() * sizeof(uint64_t) + values_.capacity() * sizeof(uint32_t); }
    void Clear() {
        keys_.clear();
        values_.clear();
        keys_.shrink_to_fit();
        values_.shrink_to_fit();
        count_ = 0;
        mask_ = 0;
    }

private:
    size_t Slot(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask_;
    }

    void Grow() {
        const size_t size = values_.empty() ? 16 : values_.size() * 2;
        std::vector<uint64_t> oldKeys(size, 0);
        std::vector<uint32_t> oldValues(size, kNone);
        oldKeys.swap(keys_);
        oldValues.swap(values_);
        mask_ = size - 1;
        count_ = 0;
        for (size_t i = 0; i < oldValues.size(); ++i) {
            if (oldValues[i] != kNone) Insert(oldKeys[i], oldValues[i]);
        }
    }

    std::vector<uint64_t> keys_;
    std::vector<uint32_t> values_;
    size_t count_ = 0;
    size_t mask_ = 0;
};
