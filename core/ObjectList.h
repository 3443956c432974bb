/*
 * Owns heap objects through a vector of unique_ptr, so an item keeps its address while others come
 * and go; access by position passes through index(), which raises ElmkException for a bad
 * position, whereas iteration yields the unique_ptr elements themselves.
 */
#pragma once
#include "core/ElmkException.h"

#include <memory>
#include <string>
#include <vector>

// A 0-based list that owns its items; the base of the program's object lists.
template <class T> class TObjectList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    T& operator[](int i) { return *items_[index(i)]; }
    const T& operator[](int i) const { return *items_[index(i)]; }
    T* Items(int i) { return items_[index(i)].get(); }
    const T* Items(int i) const { return items_[index(i)].get(); }

    T& Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return *items_.back();
    }
    std::unique_ptr<T> Extract(int i) {
        // index() checks i before anything is moved, so a bad position leaves the list unchanged.
        // The erase then removes the emptied slot, and later items move down by one.
        auto p = std::move(items_[index(i)]);
        items_.erase(items_.begin() + i);
        return p;
    }
    void Delete(int i) { items_.erase(items_.begin() + index(i)); }
    void Clear() { items_.clear(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    size_t index(int i) const {
        if (i < 0 || i >= Count())
            throw ElmkException("List index out of bounds (" + std::to_string(i) + ")");
        return static_cast<size_t>(i);
    }
    std::vector<std::unique_ptr<T>> items_;
};
