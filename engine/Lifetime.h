#pragma once

#include <memory>
#include <utility>

namespace eng {

/// Tells callbacks whether the object that made them still exists. An object that hands out
/// callbacks capturing `this` (to tweens, queues, other managers, SDK objects that may outlive
/// it) holds a Lifetime as a member and wraps those callbacks with Guard; a guarded callback
/// that runs after its owner is gone does nothing instead of touching freed memory.
///
/// A copy is a new owner with a life of its own, so copying or moving the owning object never
/// ties the new object to callbacks made for the old one; assigning keeps the target's own
/// token for the same reason. The token ends when the Lifetime is destroyed or End is called.
class Lifetime {
    struct Token {};

public:
    /// A weak view of a Lifetime that says whether its owner still lives, for code that must
    /// check between steps (a callback that may destroy its own caller, a ticker that stops).
    class Observer {
    public:
        /// An observer of nothing: always expired.
        Observer() = default;
        /// True once the observed Lifetime is destroyed or ended.
        bool Expired() const { return token_.expired(); }

    private:
        friend class Lifetime;
        explicit Observer(std::weak_ptr<const Token> token) : token_(std::move(token)) {}
        std::weak_ptr<const Token> token_;
    };

    /// A live token.
    Lifetime() = default;
    /// A fresh live token: the copy does not share the original's life (moving copies too).
    Lifetime(const Lifetime&) : Lifetime() {}
    /// Keeps this object's own token (callbacks made for it stay tied to it).
    Lifetime& operator=(const Lifetime&) { return *this; }
    /// Ends the token.
    ~Lifetime() = default;

    /// Wraps `fn` so that it runs only while this token lives; after that it does nothing.
    /// The wrapper takes any arguments `fn` takes and returns nothing.
    template <class F> auto Guard(F fn) const {
        return [token = std::weak_ptr<const Token>(token_), fn = std::move(fn)](auto&&... args) mutable {
            if (!token.expired())
                fn(std::forward<decltype(args)>(args)...);
        };
    }
    /// An observer of this token.
    Observer Watch() const { return Observer(token_); }
    /// Ends the token now, before the owner's destruction is over: every guard and observer
    /// made from it, and every one made later, sees it expired.
    void End() { token_.reset(); }

private:
    std::shared_ptr<const Token> token_ = std::make_shared<const Token>();
};

} // namespace eng
