#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace mivo {

/// A first-in-first-out queue on a growable ring buffer. Unlike std::deque it allocates only
/// when it has to grow past its largest size so far, so a queue that is filled and drained at
/// a steady rate never touches the heap once warm.
template <class T> class RingQueue {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    void push_back(T value) {
        if (count_ == slots_.size())
            Grow();
        slots_[(head_ + count_) & (slots_.size() - 1)] = std::move(value);
        ++count_;
    }

    /// The oldest element; the queue must not be empty.
    T& front() { return slots_[head_]; }

    /// Removes and returns the oldest element; the queue must not be empty.
    T pop_front() {
        T value = std::move(slots_[head_]);
        slots_[head_] = T{};
        head_ = (head_ + 1) & (slots_.size() - 1);
        --count_;
        return value;
    }

    /// The element `index` places behind the oldest one.
    const T& operator[](std::size_t index) const { return slots_[(head_ + index) & (slots_.size() - 1)]; }

    void clear() {
        while (!empty())
            pop_front();
        head_ = 0;
    }

private:
    void Grow() {
        // Capacities stay powers of two so that wrapping is a mask.
        std::vector<T> bigger(slots_.empty() ? 16 : slots_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i)
            bigger[i] = std::move(slots_[(head_ + i) & (slots_.size() - 1)]);
        slots_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

} // namespace mivo
