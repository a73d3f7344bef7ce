/*
 * Wraps a standard map of raw pointers so that each stored entry owns one reference to its value.
 * Insertion and copying retain, while replacing, erasing, clearing and destruction release.
 * Lookups hand out the pointer without retaining it, so a caller that keeps it past the entry's
 * life must retain it.
 */
#pragma once
// Maps keyed by byte strings that hold a reference to each value: an ordered one and a hashed one.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

template <class T, class Storage>
class BasicRefMap {
public:
    using iterator = typename Storage::const_iterator;

    BasicRefMap() = default;
    BasicRefMap(const BasicRefMap& other) : items_(other.items_) {
        for (auto& entry : items_) entry.second->retain();
    }
    BasicRefMap& operator=(const BasicRefMap& other) {
        if (this != &other) {
            // The copy retains the new values before the swap, and its destructor then releases
            // the old ones, so a value held by both maps never drops to 0 in between.
            BasicRefMap copy(other);
            items_.swap(copy.items_);
        }
        return *this;
    }
    ~BasicRefMap() { clear(); }

    /// Stores `value` under `key`, retaining it and releasing a value it replaces.
    void insert(const std::string& key, T* value) {
        if (!value) return;
        // Retained before the old value is released, so storing the same object under its key
        // again cannot delete it.
        value->retain();
        auto [it, added] = items_.emplace(key, value);
        if (!added) {
            T* old = it->second;
            it->second = value;
            old->release();
        }
    }
    /// The value under `key`, or null.
    T* at(const std::string& key) const {
        auto it = items_.find(key);
        return it == items_.end() ? nullptr : it->second;
    }
    bool contains(const std::string& key) const { return items_.find(key) != items_.end(); }
    bool erase(const std::string& key) {
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        T* old = it->second;
        // The entry goes before the release, since the release may run a destructor that uses this
        // map.
        items_.erase(it);
        old->release();
        return true;
    }
    void clear() {
        // Emptied first for the same reason: destructors run by the loop see an empty map, not one
        // being walked.
        Storage old;
        old.swap(items_);
        for (auto& entry : old) entry.second->release();
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (auto& entry : items_) out.push_back(entry.first);
        return out;
    }
    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    iterator find(const std::string& key) const { return items_.find(key); }

private:
    Storage items_;
};

template <class T>
using RefMap = BasicRefMap<T, std::map<std::string, T*>>;
template <class T>
using RefHashMap = BasicRefMap<T, std::unordered_map<std::string, T*>>;

}  // namespace eng
