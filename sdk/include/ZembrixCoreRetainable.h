// Reference counting of the SDK's counted objects (results, items, elements, units).
//
// A counted interface declares its own virtual `Retain` and `Release` (and `Clone` where it has
// one) at its own place in its slot order; the library's classes implement them with the
// templates below, so every counted class behaves alike without a common polymorphic base.
#pragma once

#include <atomic>
#include <new>

namespace zembrix {
namespace basic_structures {

// The maker's reference is the first one; a copy starts a count of its own.
class CRetainCount {
public:
    CRetainCount() noexcept = default;
    CRetainCount(const CRetainCount&) noexcept {}
    CRetainCount& operator=(const CRetainCount&) noexcept { return *this; }

    void Add() noexcept { count.fetch_add(1, std::memory_order_relaxed); }
    // True when the reference dropped was the last one.
    bool Drop() noexcept { return count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    int Get() const noexcept { return count.load(std::memory_order_acquire); }

private:
    std::atomic<int> count{1};
};

// Implements `Interface* Retain()` and `void Release()` of a counted interface for the final
// class Concrete. Interface has a virtual destructor.
template <typename Interface, typename Concrete>
class CRetainableImpl : public Interface {
public:
    using Interface::Interface;

    Interface* Retain() override {
        refs.Add();
        return this;
    }
    void Release() override {
        if (refs.Drop()) delete static_cast<Concrete*>(this);
    }
    int GetReferenceCount() const noexcept { return refs.Get(); }

private:
    CRetainCount refs;
};

// Adds `Interface* Clone() const`: a copy of the final class carrying one reference for the
// caller, or null when memory runs out.
template <typename Interface, typename Concrete>
class CCloneableImpl : public CRetainableImpl<Interface, Concrete> {
public:
    using CRetainableImpl<Interface, Concrete>::CRetainableImpl;

    Interface* Clone() const override {
        return new (std::nothrow) Concrete(static_cast<const Concrete&>(*this));
    }
};

} // namespace basic_structures
} // namespace zembrix
