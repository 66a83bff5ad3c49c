/*
 * Keeps a messager's handlers in a table sorted by identifier, with a bit set beside it that lets
 * TryValue turn down unbound identifiers cheaply. Every change to the table must also update the
 * bits and raise the shared generation, or the bus would go on using routes with stale handler
 * pointers. Removed handlers go through Retire, since one of them may be running.
 */
#include "core/MessagerBase.h"

#include "core/MessageCenter.h"

#include <algorithm>

namespace mivo {

namespace {

auto FindSlot(auto& data, std::uint16_t id) {
    return std::lower_bound(data.begin(), data.end(), id,
                            [](const auto& entry, std::uint16_t key) { return entry.first < key; });
}

} // namespace

MessagerBase::MessagerBase() : MessagerBase(Registration::AtConstruction) {}

MessagerBase::MessagerBase(Registration registration) {
    // A virtual call made here would never reach a subclass's override, so registration at
    // construction is this base's own behaviour and subclasses opt out explicitly.
    if (registration == Registration::AtConstruction)
        MessagerBase::InitBind();
}

MessagerBase::~MessagerBase() {
    // Drops duplicate registrations too, whereas Destroy removes only the first one.
    MessageCenter::Forget_(this);
    for (auto& entry : Data_)
        Retire(std::move(entry.second));
    Changed();
}

void MessagerBase::InitBind() {
    MessageCenter::BindMessger_(this);
}

void MessagerBase::Bind(std::uint16_t id, MsgHandler msg) {
    if (!msg)
        return;
    // The lower bound serves both as the duplicate test and as the insertion point that keeps the
    // table sorted.
    auto slot = FindSlot(Data_, id);
    if (slot != Data_.end() && slot->first == id)
        return;
    Data_.emplace(slot, id, std::make_unique<MsgHandler>(std::move(msg)));
    // The upper bits of the identifier pick the word and the low six the bit: 70 sets bit 6 of
    // word 1.
    if (id < LowIdCount)
        lowIds_[id >> 6] |= std::uint64_t{1} << (id & 63);
    else
        hasHighIds_ = true;
    Changed();
}

void MessagerBase::Unbind(std::uint16_t id) {
    auto slot = FindSlot(Data_, id);
    if (slot == Data_.end() || slot->first != id)
        return;
    Retire(std::move(slot->second));
    Data_.erase(slot);
    // One removal cannot simply clear hasHighIds_, as another high identifier may remain, so the
    // index is worked out from the table again.
    RebuildIndex();
    Changed();
}

bool MessagerBase::Lookup(std::uint16_t id, const MsgHandler*& fun) const {
    auto slot = FindSlot(Data_, id);
    if (slot == Data_.end() || slot->first != id)
        return false;
    fun = slot->second.get();
    return true;
}

void MessagerBase::UnbindAll() {
    if (Data_.empty())
        return;
    for (auto& entry : Data_)
        Retire(std::move(entry.second));
    Data_.clear();
    RebuildIndex();
    Changed();
}

void MessagerBase::Destroy() {
    MessageCenter::UnBindMessger_(this);
}

void MessagerBase::RebuildIndex() {
    lowIds_ = {};
    hasHighIds_ = false;
    for (const auto& entry : Data_) {
        if (entry.first < LowIdCount)
            lowIds_[entry.first >> 6] |= std::uint64_t{1} << (entry.first & 63);
        else
            hasHighIds_ = true;
    }
}

void MessagerBase::Retire(std::unique_ptr<MsgHandler> handler) {
    // Outside a dispatch nothing can be running, so the handler goes at once.
    if (dispatchDepth_ > 0 && handler)
        retired_.push_back(std::move(handler));
}

} // namespace mivo
