#pragma once
// A vector that holds a reference to each element: adding retains, removing and destruction release.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

template <class T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& other) : items_(other.items_) { retainAll(); }
    RefVector(RefVector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            RefVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            clear();
            items_.swap(other.items_);
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void swap(RefVector& other) noexcept { items_.swap(other.items_); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    /// The element at `index`; an index out of range is logged and gives null.
    T* at(std::size_t index) const {
        ENG_ASSERT(index < items_.size(), "RefVector index out of range");
        return index < items_.size() ? items_[index] : nullptr;
    }
    T* front() const { return at(0); }
    T* back() const { return items_.empty() ? at(0) : items_.back(); }

    bool contains(const T* object) const { return indexOf(object) >= 0; }
    /// Position of the first occurrence, or -1.
    long indexOf(const T* object) const {
        auto it = std::find(items_.begin(), items_.end(), object);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }

    void pushBack(T* object) {
        if (!object) return;
        object->retain();
        items_.push_back(object);
    }
    void insert(std::size_t index, T* object) {
        if (!object) return;
        object->retain();
        items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), object);
    }
    void popBack() {
        if (items_.empty()) return;
        T* last = items_.back();
        items_.pop_back();
        last->release();
    }
    /// Removes the first occurrence of `object`; returns whether it was present.
    bool eraseObject(const T* object) {
        long index = indexOf(object);
        if (index < 0) return false;
        erase(static_cast<std::size_t>(index));
        return true;
    }
    void erase(std::size_t index) {
        if (index >= items_.size()) return;
        T* object = items_[index];
        items_.erase(items_.begin() + static_cast<long>(index));
        object->release();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* object : old) object->release();
    }

    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }
    /// A plain copy of the pointers, for iterations that may change the vector.
    std::vector<T*> snapshot() const { return items_; }

private:
    void retainAll() {
        for (T* object : items_) object->retain();
    }
    std::vector<T*> items_;
};

}  // namespace eng
