// Window objects that delete themselves when their window goes, kept while calls into
// them run. Whatever owns such a window may destroy it at any time: from a timer, by a
// posted close, by closing the window that owns it or by ending the session, also while
// one of the object's modal loops (a dialog, a print, a message box, a property sheet)
// runs inside a call into the object. The loop then returns into a live object whose
// window is gone, and the object goes with the last hold. The report control, the chart
// windows and the designer take the same hold around every loop they run.
#pragma once
#include <cstdint>
#include <utility>

template <typename T>
class Held;
template <typename T>
class LoopHold;

class KeepAlive {
public:
    virtual ~KeepAlive() = default;
    // The object's window went; the object lives on while it is held.
    bool WindowGone() const { return m_windowGone; }
    bool IsHeld() const { return m_holds != 0; }
    // One of the object's modal loops runs (a question, a dialog): a request that would
    // ask again (a close, the session's end) is refused meanwhile rather than asked a
    // second time over the first.
    bool InModalLoop() const { return m_loops != 0; }

protected:
    // From the object's post-destruction hook: true when nothing holds the object, which
    // is then the caller's to delete at once.
    bool WindowWent() {
        m_windowGone = true;
        return m_holds == 0;
    }
    // The last hold ended while the window is still there.
    virtual void OnHoldsEnded() {}

private:
    template <typename T>
    friend class Held;
    template <typename T>
    friend class LoopHold;
    uint32_t m_holds = 0;
    uint32_t m_loops = 0;
    bool m_windowGone = false;
};

// One hold on such an object (none for null); the last hold on an object whose window
// went deletes it.
template <typename T>
class Held {
public:
    explicit Held(T* object = nullptr) : m_object(object) {
        if (m_object) ++base(m_object).m_holds;
    }
    ~Held() { reset(); }
    Held(Held&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Held& operator=(Held&& other) noexcept {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    void reset() {
        T* object = std::exchange(m_object, nullptr);
        if (!object) return;
        KeepAlive& keep = base(object);
        if (--keep.m_holds != 0) return;
        if (keep.m_windowGone)
            delete object;
        else
            keep.OnHoldsEnded();
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    static KeepAlive& base(T* object) { return *static_cast<KeepAlive*>(object); }
    T* m_object;
};

// The hold that code running a modal loop takes on the object before the loop: the
// object stays while the loop runs and counts as in a loop. After the loop the code
// checks WindowGone() before it touches anything of the window's.
template <typename T>
class LoopHold {
public:
    explicit LoopHold(T* object) : m_hold(object) {
        if (object) ++static_cast<KeepAlive*>(object)->m_loops;
    }
    ~LoopHold() {
        if (T* object = m_hold.get()) --static_cast<KeepAlive*>(object)->m_loops;
    }
    LoopHold(const LoopHold&) = delete;
    LoopHold& operator=(const LoopHold&) = delete;
    // Whether the object's window went while the loop ran (true for no object).
    bool WindowGone() const { return !m_hold || m_hold->WindowGone(); }

private:
    Held<T> m_hold;
};
