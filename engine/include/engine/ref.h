#pragma once
// Intrusive reference counting for engine objects, with weak references that the engine
// clears when the object goes.

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    std::int32_t referenceCount() const { return refs_; }

  private:
    template <class T>
    friend class WeakPtr;
    std::shared_ptr<Ref*> weakSlot();

    std::int32_t refs_ = 0;
    std::shared_ptr<Ref*> weak_;
};

// Owning handle. Construct with an object fresh from `new` or with one already owned elsewhere.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

  private:
    T* p_ = nullptr;
};

template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Non-owning handle that reads as null once its object has been destroyed.
template <class T>
class WeakPtr {
  public:
    WeakPtr() = default;
    WeakPtr(T* p) {
        if (p) slot_ = static_cast<Ref*>(p)->weakSlot();
    }
    T* get() const { return slot_ && *slot_ ? static_cast<T*>(*slot_) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { slot_.reset(); }

  private:
    std::shared_ptr<Ref*> slot_;
};

}  // namespace engine
