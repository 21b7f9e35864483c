/*
 * Joins a list in order of use, newest at the front, with a hash index from key to list node.
 * Lookups move a node to the front, and removal goes through evict(), so the callback sees each
 * entry before it disappears.
 */
#pragma once
// A map that keeps at most `capacity` entries and evicts the least recently used.
// The eviction callback lets owners of GPU objects free them.
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace eng {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
public:
    using EvictFn = std::function<void(const Key&, Value&)>;

    // A capacity of 0 becomes 1; otherwise insert() would evict the entry it is about to return.
    explicit LruCache(std::size_t capacity, EvictFn onEvict = {})
        : capacity_(capacity == 0 ? 1 : capacity), onEvict_(std::move(onEvict)) {}
    // Runs the callback for what is left, so whatever it captures must still be alive here.
    ~LruCache() { clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // Marks the entry as most recently used.
    Value* find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return nullptr;
        }
        // splice relinks the node without moving the value, so the stored iterator and earlier
        // pointers stay valid.
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    Value& insert(const Key& key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) {
            // The old value under this key goes through the callback before the new one is stored.
            evict(it->second);
        }
        order_.emplace_front(key, std::move(value));
        index_[key] = order_.begin();
        while (order_.size() > capacity_) {
            evict(std::prev(order_.end()));
        }
        return order_.front().second;
    }

    void clear() {
        while (!order_.empty()) {
            evict(std::prev(order_.end()));
        }
    }

    std::size_t size() const { return order_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    using Entry = std::pair<Key, Value>;

    void evict(typename std::list<Entry>::iterator it) {
        if (onEvict_) {
            onEvict_(it->first, it->second);
        }
        // The key lives in the list node, so the index entry goes first.
        index_.erase(it->first);
        order_.erase(it);
    }

    std::size_t capacity_;
    EvictFn onEvict_;
    std::list<Entry> order_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

} // namespace eng
