#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace window {

// Rendered texts by (text, pixel size), at most `bound` of them: a new one pushes out the one
// used least recently. Timer labels change every frame; the cache never grows past its bound.
template <class Value>
class TextCache {
public:
    explicit TextCache(std::size_t bound) : bound_(bound > 0 ? bound : 1) {}

    // The cached value, now the most recently used; null when absent.
    Value* find(const std::string& text, int size) {
        auto it = index_.find(Key{text, size});
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    // Stores a value (replacing one of the same key) and returns it.
    Value& put(const std::string& text, int size, Value value) {
        Key key{text, size};
        auto it = index_.find(key);
        if (it != index_.end()) {
            order_.erase(it->second);
            index_.erase(it);
        }
        while (order_.size() >= bound_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_front(key, std::move(value));
        index_.emplace(std::move(key), order_.begin());
        return order_.front().second;
    }

    std::size_t size() const { return order_.size(); }
    std::size_t bound() const { return bound_; }
    void clear() {
        index_.clear();
        order_.clear();
    }

private:
    struct Key {
        std::string text;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const { return std::hash<std::string>()(k.text) * 31u + static_cast<std::size_t>(k.size); }
    };
    using Entry = std::pair<Key, Value>;

    std::size_t bound_;
    std::list<Entry> order_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace window
