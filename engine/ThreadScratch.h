#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

/// Whether a thread's scratch buffer stays with it after a use.
enum class ScratchUse : std::uint8_t {
    Released, ///< freed after the use: work done now and then (a capture of the screen)
    Kept      ///< kept for the thread's next use: work done over and over (picture after picture)
};

/// A buffer each thread keeps from one use to the next, so that work done over and over (a
/// picture after a picture) neither allocates nor faults in fresh pages each time. Buffers that
/// grew past `KeptBytes` are let go after the use that needed them: one huge picture does not
/// pin its memory in every thread for good. `Tag` tells the users apart: each tag has its own
/// buffer, so two buffers of one element type in use at once never alias. A use that is
/// not repeated releases its buffer at once, so that a long-lived thread (the UI's) pins
/// nothing between its rare pictures.
template <class Tag, class T, std::size_t KeptBytes = std::size_t{8} << 20> class ThreadScratch {
public:
    /// This thread's buffer, resized to `count` elements (values left over from the last use).
    static std::vector<T>& Take(std::size_t count) {
        std::vector<T>& buffer = Buffer();
        buffer.resize(count);
        return buffer;
    }
    /// Ends a use: frees the buffer when it is released or grew past what is kept.
    static void Give(ScratchUse use = ScratchUse::Kept) {
        std::vector<T>& buffer = Buffer();
        if (use == ScratchUse::Released || buffer.capacity() * sizeof(T) > KeptBytes)
            std::vector<T>().swap(buffer);
    }

    /// Takes the buffer for a scope and gives it back at its end.
    class Use {
    public:
        explicit Use(std::size_t count, ScratchUse use = ScratchUse::Kept)
            : buffer_(Take(count)), use_(use) {}
        ~Use() { Give(use_); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        std::vector<T>& operator*() const { return buffer_; }
        std::vector<T>* operator->() const { return &buffer_; }

    private:
        std::vector<T>& buffer_;
        ScratchUse use_;
    };

private:
    static std::vector<T>& Buffer() {
        thread_local std::vector<T> buffer;
        return buffer;
    }
};

} // namespace eng
