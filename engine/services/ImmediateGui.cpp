/*
 * Runs the registered drawers and collects the boxes and labels they place into one list per
 * frame. RecordFrame opens the recording, and the Gui and GuiLayout calls made by a drawer append
 * to that list through the shared GuiState. Layout calls also keep a stack of open scopes, whose
 * innermost cursor decides where the next label goes. Each drawer starts with an empty stack,
 * whatever the one before it left.
 */
#include "engine/services/ImmediateGui.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/services/OverlayCanvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Engine {

namespace {

struct Scope {
    bool area = false;
    GuiRect rect;
    // Where the next layout item goes.
    float cursorY = 0.0f;
};

// Kept outside GuiState so that it goes on counting when the state is made anew.
std::uint64_t g_generations = 0;

struct GuiState {
    // Tells this state from one made after a reset.
    std::uint64_t generation = ++g_generations;
    // In the order added, which is the order they run in; the id lets a handle find its own entry.
    std::vector<std::pair<std::uint64_t, std::function<void()>>> drawers;
    std::uint64_t nextId = 0;
    bool recording = false;
    std::vector<Scope> scopes;
    std::vector<GuiItem> frame;
};

ProcessGlobal<GuiState> s_Gui{"the immediate-mode overlay"};

// The gate for the Gui and GuiLayout calls: it hands out the state only while RecordFrame is
// running.
GuiState& Recording(const char* call) {
    GuiState& state = s_Gui.Get();
    if (!state.recording) {
        throw InvalidOperationException(std::string(call) + " is called only while the overlay is recorded");
    }
    return state;
}

// A line break at the end counts as one more line, and empty text is one line: "a\nb" gives 2,
// "a\n" also 2.
int LineCount(std::string_view text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

Rx::Disposable ImmediateGui::AddDrawer(std::function<void()> onGui) {
    if (!onGui) throw ArgumentNullException("onGui");
    OverlayCanvas::Attach();
    GuiState& state = s_Gui.Get();
    const std::uint64_t id = ++state.nextId;
    state.drawers.emplace_back(id, std::move(onGui));
    // The state may have been reset (between tests) by the time the handle goes.
    return Rx::Disposable([id, generation = state.generation] {
        GuiState& current = s_Gui.Get();
        // Ids start again from 1 in a new state, so without this check an old handle could remove
        // a newer drawer that has the same id.
        if (current.generation != generation) return;
        std::erase_if(current.drawers, [id](const auto& entry) { return entry.first == id; });
    });
}

const std::vector<GuiItem>& ImmediateGui::RecordFrame() {
    GuiState& state = s_Gui.Get();
    if (state.recording) throw InvalidOperationException("the overlay is already being recorded");
    state.frame.clear();
    state.recording = true;
    const auto drawers = state.drawers; // a drawer may add or remove drawers
    // Going through the copy, a drawer added during this pass first runs in the next one, and one
    // removed during it still runs this time.
    for (const auto& [id, draw] : drawers) {
        try {
            draw();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        if (!state.scopes.empty()) {
            Log::Error("Overlay: a drawer left " + std::to_string(state.scopes.size()) + " area(s) or group(s) open");
            state.scopes.clear();
        }
    }
    state.recording = false;
    // A reference to the shared list, which the next RecordFrame clears and refills; copy it to
    // keep the items longer.
    return state.frame;
}

const std::vector<GuiItem>& ImmediateGui::LastFrame() { return s_Gui.Get().frame; }

void Gui::Box(const GuiRect& rect, std::string_view text) {
    Recording("Gui::Box").frame.push_back(GuiItem{GuiItem::Kind::Box, rect, std::string(text)});
}

void Gui::Label(const GuiRect& rect, std::string_view text) {
    Recording("Gui::Label").frame.push_back(GuiItem{GuiItem::Kind::Label, rect, std::string(text)});
}

void GuiLayout::BeginArea(const GuiRect& rect) {
    Recording("GuiLayout::BeginArea").scopes.push_back(Scope{true, rect, rect.y});
}

void GuiLayout::EndArea() {
    GuiState& state = Recording("GuiLayout::EndArea");
    if (state.scopes.empty() || !state.scopes.back().area) {
        throw InvalidOperationException("GuiLayout::EndArea without an open area");
    }
    state.scopes.pop_back();
}

void GuiLayout::BeginVertical() {
    GuiState& state = Recording("GuiLayout::BeginVertical");
    Scope group;
    // A group starts at the cursor of the scope around it and takes its x and width. With no scope
    // open it starts at the corner with a width of 0.
    if (!state.scopes.empty()) {
        group.rect = state.scopes.back().rect;
        group.rect.y = state.scopes.back().cursorY;
        group.cursorY = state.scopes.back().cursorY;
    }
    state.scopes.push_back(group);
}

void GuiLayout::EndVertical() {
    GuiState& state = Recording("GuiLayout::EndVertical");
    if (state.scopes.empty() || state.scopes.back().area) {
        throw InvalidOperationException("GuiLayout::EndVertical without an open group");
    }
    const float used = state.scopes.back().cursorY;
    state.scopes.pop_back();
    // Hands the height used back to the outer scope. If an area's cursor is at 40 and the group
    // holds two one-line labels, the area goes on at 70.
    if (!state.scopes.empty()) state.scopes.back().cursorY = used;
}

void GuiLayout::Label(std::string_view text) {
    GuiState& state = Recording("GuiLayout::Label");
    GuiRect rect;
    if (!state.scopes.empty()) {
        Scope& scope = state.scopes.back();
        rect = GuiRect{scope.rect.x, scope.cursorY, scope.rect.width, 0.0f};
    }
    rect.height = ImmediateGui::kLineHeight * static_cast<float>(LineCount(text));
    // Only the innermost cursor moves; outer ones catch up in EndVertical. Outside any scope,
    // nothing moves and each label lands at the corner.
    if (!state.scopes.empty()) state.scopes.back().cursorY += rect.height;
    state.frame.push_back(GuiItem{GuiItem::Kind::Label, rect, std::string(text)});
}

} // namespace Engine
