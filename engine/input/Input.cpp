/*
 * Keeps a snapshot of touches, keys, text and scroll that stays the same for a whole frame.
 * SetSource installs a frame-start hook that calls ReadFrame, which clears the one-frame values,
 * applies the events held back last time and then the source's new ones, and rebuilds the touch
 * list. Apply decides for each event whether it fits into this frame; those that do not are kept
 * in order for the next. The public getters only read the result.
 */
#include "engine/input/Input.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Text.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace Engine {

namespace {

struct TouchState {
    Touch touch;
};

// The held keys and live touches carry over from frame to frame; down, up, text and scroll last
// for one. The touches stay in order of age, because new ones are appended and removal keeps the
// order, so the front one is the primary pointer.
struct InputState {
    std::shared_ptr<InputSource> source;
    Rx::Disposable hook;
    std::vector<TouchState> touches;
    std::vector<Touch> view; // touches as the frame lists them
    // Events that did not fit into the last frame, oldest first.
    std::vector<InputEvent> deferred;
    std::array<bool, kKeyCodeCount> held{};
    std::array<bool, kKeyCodeCount> down{};
    std::array<bool, kKeyCodeCount> up{};
    std::string text;
    Vector2 scroll{};
    Vector2 lastPrimaryPosition{};
    bool loggedBadEvent = false;

    // Leaves the source, the hook, the last pointer position and the logged flag as they are.
    void Clear() {
        touches.clear();
        view.clear();
        deferred.clear();
        held.fill(false);
        down.fill(false);
        up.fill(false);
        text.clear();
        scroll = Vector2::Zero();
    }

    // One flag serves every kind of bad event, so after the first warning the other kinds stay
    // silent too.
    void LogBadEventOnce(const char* what) {
        if (!loggedBadEvent) {
            loggedBadEvent = true;
            Log::WarningFormat("Input: {0} (further bad input events are not logged)", what);
        }
    }

    // The pointer is good only until touches next grows or shrinks. Null means that the finger is
    // not down.
    TouchState* FindTouch(int fingerId) {
        for (auto& state : touches) {
            if (state.touch.fingerId == fingerId) {
                return &state;
            }
        }
        return nullptr;
    }

    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const InputEvent& event) {
        using Kind = InputEvent::Kind;
        // True means that the event is finished with, whether applied or dropped; false leaves the
        // state untouched so that the same event can be tried again.
        switch (event.kind) {
        case Kind::Press:
        case Kind::Move: {
            if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
                LogBadEventOnce("dropped a touch position that is not finite");
                return true;
            }
            TouchState* state = FindTouch(event.fingerId);
            if (!state) {
                if (event.kind == Kind::Move) {
                    LogBadEventOnce("dropped a move of a finger that is not down");
                    return true;
                }
                touches.push_back(TouchState{Touch{event.fingerId, event.position, {}, TouchPhase::Began}});
                return true;
            }
            // A press of a finger already listed gets here too and is treated as a move. If the
            // touch has just ended, the press waits; ReadFrame removes the old touch first, and
            // the press then begins a new one.
            const TouchPhase phase = state->touch.phase;
            if (phase == TouchPhase::Began || phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
                return false; // began or ended this frame: the move belongs to the next one
            }
            // Deltas add up over the frame: from (100, 200), moves to (110, 200) and (130, 200)
            // give (10, 0) + (20, 0) = (30, 0).
            state->touch.deltaPosition += event.position - state->touch.position;
            state->touch.position = event.position;
            state->touch.phase = TouchPhase::Moved;
            return true;
        }
        case Kind::Release:
        case Kind::Cancel: {
            TouchState* state = FindTouch(event.fingerId);
            if (!state) {
                LogBadEventOnce("dropped the release of a finger that is not down");
                return true;
            }
            // Only a touch with no change so far this frame may end, so a move and a release
            // queued together show as Moved, then Ended.
            if (state->touch.phase != TouchPhase::Stationary) {
                return false; // it already changed this frame
            }
            state->touch.phase = event.kind == Kind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const int index = static_cast<int>(event.key);
            // Keeps the index inside the key arrays below; 0 is refused as well.
            if (index <= 0 || index >= kKeyCodeCount) {
                LogBadEventOnce("dropped an unknown key");
                return true;
            }
            const auto at = static_cast<std::size_t>(index);
            if (event.kind == Kind::KeyDown) {
                if (held[at]) {
                    return true; // a repeat
                }
                // The key went up in this frame. Taking the new press now would make GetKeyDown
                // and GetKeyUp both true.
                if (up[at]) {
                    return false;
                }
                held[at] = down[at] = true;
            } else {
                // A release without a known press, such as a key already held when the source was
                // set, is ignored without a warning.
                if (!held[at]) {
                    return true;
                }
                // The press is from this same frame, so the release waits; a quick tap is then
                // seen as down for one frame and up in the next.
                if (down[at]) {
                    return false;
                }
                held[at] = false;
                up[at] = true;
            }
            return true;
        }
        case Kind::Text:
            if (Utf8::IsValid(event.text)) {
                text += event.text;
            } else {
                LogBadEventOnce("typed text with invalid UTF-8, taken with replacement characters");
                text += Utf8::Sanitize(event.text);
            }
            return true;
        case Kind::Scroll:
            if (std::isfinite(event.position.x) && std::isfinite(event.position.y)) {
                scroll += event.position;
            } else {
                LogBadEventOnce("dropped a scroll that is not finite");
            }
            return true;
        }
        return true;
    }

    // The channel an event belongs to, so that what follows a waiting event of
    // the same finger or key waits too.
    static long Channel(const InputEvent& event) {
        switch (event.kind) {
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            // Keys take negative numbers, apart from finger ids of 0 and above: key 8 gives -9 and
            // cannot hold back finger 8.
            return -1L - static_cast<long>(event.key);
        case InputEvent::Kind::Text:
        case InputEvent::Kind::Scroll:
            return 1L << 40;
        default:
            return event.fingerId;
        }
    }

    void ReadFrame() {
        // Ended touches have been listed for one frame by now. They must go before the events are
        // applied, or a new press of the same finger would find the old touch and wait again.
        std::erase_if(touches, [](const TouchState& state) {
            return state.touch.phase == TouchPhase::Ended || state.touch.phase == TouchPhase::Canceled;
        });
        for (auto& state : touches) {
            // Apply relies on this starting phase: Stationary is the only one from which a touch
            // can end.
            state.touch.phase = TouchPhase::Stationary;
            state.touch.deltaPosition = Vector2::Zero();
        }
        // Only the edges are cleared; held stays until the key's release is applied.
        down.fill(false);
        up.fill(false);
        text.clear();
        scroll = Vector2::Zero();

        // Taken out first because the loop below fills deferred again. The older events go ahead
        // of the fresh ones, which keeps the queued order.
        std::vector<InputEvent> events = std::move(deferred);
        deferred.clear();
        if (source) {
            auto fresh = source->TakeEvents();
            events.insert(events.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        }
        std::vector<long> waiting;
        for (auto& event : events) {
            const long channel = Channel(event);
            // The waiting test comes first so that Apply is not tried on an event behind a
            // held-back one. With press, release, press of finger 0 queued together, frame 1
            // applies the press and holds back the rest, frame 2 applies the release and holds
            // back the second press, and frame 3 removes the ended touch and begins the new one.
            if (std::find(waiting.begin(), waiting.end(), channel) != waiting.end() || !Apply(event)) {
                waiting.push_back(channel);
                deferred.push_back(std::move(event));
            }
        }
        view.clear();
        for (const auto& state : touches) {
            view.push_back(state.touch);
        }
        // Without touches the old value stays, so the pointer position outlives the touch.
        if (!view.empty()) {
            lastPrimaryPosition = view.front().position;
        }
    }
};

ProcessGlobal<InputState> s_Input{"the input state"};

// The same range as in Apply. The key getters test it before indexing, so a key outside it reads
// as false.
bool ValidKey(KeyCode key) {
    const int index = static_cast<int>(key);
    return index > 0 && index < kKeyCodeCount;
}

} // namespace

void Input::SetSource(std::shared_ptr<InputSource> source) {
    // The hook first: without a runtime this throws and leaves the state as it was.
    Rx::Disposable hook;
    if (source) {
        hook = Runtime::AddFrameStartHook([] { Input::ReadFrame(); });
    }
    InputState& state = s_Input.Get();
    // The new hook takes the old one's place; for a null source it is empty, which ends the
    // reading.
    state.hook = std::move(hook);
    // Also drops events held back from the previous source, so they cannot reach the new one's
    // frames.
    state.Clear();
    state.source = std::move(source);
}

const std::shared_ptr<InputSource>& Input::Source() { return s_Input.Get().source; }

int Input::touchCount() { return static_cast<int>(s_Input.Get().view.size()); }

// Returns a copy, which stays as it is when the next frame is read, unlike the list behind
// touches().
Touch Input::GetTouch(int index) {
    const auto& view = s_Input.Get().view;
    if (index < 0 || static_cast<std::size_t>(index) >= view.size()) {
        throw ArgumentOutOfRangeException("index");
    }
    return view[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return s_Input.Get().view; }

// When the oldest finger ends while another is down, the other becomes primary in the next frame.
// It usually began earlier, so it then reads as held without a down, and the pointer position
// jumps to it.
bool Input::PrimaryPointerDown() {
    const auto& view = s_Input.Get().view;
    return !view.empty() && view.front().phase == TouchPhase::Began;
}

bool Input::PrimaryPointerHeld() {
    const auto& view = s_Input.Get().view;
    return !view.empty() && view.front().phase != TouchPhase::Ended && view.front().phase != TouchPhase::Canceled;
}

// A cancelled touch counts as up too; only the touch's phase tells the two apart.
bool Input::PrimaryPointerUp() {
    const auto& view = s_Input.Get().view;
    return !view.empty() && (view.front().phase == TouchPhase::Ended || view.front().phase == TouchPhase::Canceled);
}

Vector2 Input::PrimaryPointerPosition() { return s_Input.Get().lastPrimaryPosition; }

bool Input::GetKey(KeyCode key) { return ValidKey(key) && s_Input.Get().held[static_cast<std::size_t>(key)]; }

bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && s_Input.Get().down[static_cast<std::size_t>(key)]; }

bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && s_Input.Get().up[static_cast<std::size_t>(key)]; }

Vector2 Input::scrollDelta() { return s_Input.Get().scroll; }

const std::string& Input::inputString() { return s_Input.Get().text; }

void Input::ReadFrame() { s_Input.Get().ReadFrame(); }

} // namespace Engine
