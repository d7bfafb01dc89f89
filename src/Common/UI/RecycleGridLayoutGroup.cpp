/*
 * Shows a long list with about as many cells as the visible band needs. InitScrollArea works out
 * the columns and hooks the scroll view; a scroll event or a new count then leads to
 * OnMoveScrollEvent, which pools the cells that left the band and fills the indices that entered
 * it. _showObjectDic maps an index to its shown cell, and _hideObjects is the pool, trimmed by a
 * coroutine tied to the component being enabled. The scroll passes do nothing until _isInit is
 * set, and UpdateListAll waits for it.
 */
#include "src/Common/UI/RecycleGridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <cstdlib>
#include <string>

using Engine::Handle;
using Engine::RectTransform;

// Cells already shown keep their content and, while inside the band, stay even past a smaller
// count; UpdateListAll pools and refills them.
void RecycleGridLayoutGroup::SetListItemCount(int value) {
    _listItemCount = value;
    CalcScrollArea();
}

void RecycleGridLayoutGroup::UpdateListAll() { StartCoroutine(UpdateListAllRoutine()); }

void RecycleGridLayoutGroup::InitPosition() {
    const auto rect = rectTransform();
    if (!rect) return;
    rect->SetAnchoredPosition({rect->anchoredPosition().x, 0.0f});
}

void RecycleGridLayoutGroup::Init() {
    const Engine::Vector3 world = transform()->position();
    transform()->SetPosition({world.x, 0.0f, 0.0f});
    StartCoroutine(InitScrollArea());
}

void RecycleGridLayoutGroup::OnEnable() { StartCleaningRoutine(); }

void RecycleGridLayoutGroup::Start() { StartCoroutine(InitScrollArea()); }

void RecycleGridLayoutGroup::OnDisable() { StopCleaningRoutine(); }

void RecycleGridLayoutGroup::OnDestroy() {
    // The listener captures this, so it must not outlive the grid.
    if (_scrollRect && _scrollListener != 0) _scrollRect->onValueChanged().RemoveListener(_scrollListener);
    _scrollListener = 0;
}

Handle<RectTransform> RecycleGridLayoutGroup::rectTransform() {
    if (!_rectTransform) _rectTransform = GetComponent<RectTransform>();
    return _rectTransform;
}

Handle<RectTransform> RecycleGridLayoutGroup::parentRect() {
    return Engine::HandleCast<RectTransform>(transform()->parent());
}

// The number of pooled cells that trimming spares: one buffer row of 3 columns keeps 3, and a
// negative product counts as 0.
std::size_t RecycleGridLayoutGroup::Keep() const noexcept {
    const int keep = _bufferLength * _lineCount;
    return keep > 0 ? static_cast<std::size_t>(keep) : 0;
}

Engine::Routine RecycleGridLayoutGroup::InitScrollArea() {
    _isInit = false;
    if (!_recycleBoxObject) {
        // The pool's parent is a sibling of the grid, which keeps pooled cells out of the walks
        // over the grid's children.
        _recycleBoxObject = Engine::GameObject::Create("RecycleContent", transform()->parent());
        _recycleBoxObject->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        _recycleBoxObject->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    const auto scroll = gameObject()->GetComponentInParent<Engine::ScrollRect>();
    if (scroll && scroll != _scrollRect) {
        if (_scrollRect && _scrollListener != 0) _scrollRect->onValueChanged().RemoveListener(_scrollListener);
        _scrollRect = scroll;
        _scrollListener = scroll->onValueChanged().AddListener([this](Engine::Vector2) { OnMoveScrollEvent(); });
    }
    // Both containers are emptied before the objects are destroyed, so no lookup returns a cell
    // that is going away. The hide callback is not run for these cells.
    _showObjectDic = {};
    _hideObjects = {};
    for (std::size_t i = 0; i < transform()->childCount(); ++i) {
        Engine::Object::Destroy(transform()->GetChild(i)->gameObject());
    }
    const auto box = _recycleBoxObject->transform();
    for (std::size_t i = 0; i < box->childCount(); ++i) {
        Engine::Object::Destroy(box->GetChild(i)->gameObject());
    }
    // _isInit stays false across this wait, so scroll events arriving meanwhile leave the emptied
    // grid alone.
    co_await Engine::NextFrame{};

    const auto parent = parentRect();
    const float width = (parent ? parent->rect().width : 0.0f) - (_padding.Left + _padding.Right);
    const float step = ColumnStep();
    const int whole = step > 0.0f ? static_cast<int>(width / step) : 0;
    // The last column needs no spacing after it, so a remainder that holds a bare cell adds one:
    // width 100 with cells of 30 and spacing 5 gives a step of 35, 2 whole columns and 30 left
    // over, hence 3 columns.
    const int extra =
        _cellSize.x > 0.0f ? static_cast<int>((width - step * static_cast<float>(whole)) / _cellSize.x) : 0;
    const int columns = whole + extra;
    _lineCount = columns < 2 ? 1 : columns;
    // With _isInit still false this only sizes the content; cells come with a later scroll event,
    // a count change or a waiting UpdateListAll.
    CalcScrollArea();
    _isInit = true;
}

void RecycleGridLayoutGroup::CalcScrollArea() {
    const int columns = _lineCount < 1 ? 1 : _lineCount;
    int rows = _listItemCount / columns;
    // A partly filled last row counts in full: 10 items in 3 columns take 4 rows.
    if (_listItemCount % columns > 0) ++rows;
    const float height = static_cast<float>(rows) * RowStep() + _padding.Top + _padding.Bottom;
    if (const auto rect = rectTransform()) rect->SetSizeDelta({0.0f, height});
    OnMoveScrollEvent();
}

bool RecycleGridLayoutGroup::ViewBand(float& viewTop, float& viewBottom) {
    const auto rect = rectTransform();
    const auto parent = parentRect();
    if (!rect || !parent) return false;
    const float y = rect->localPosition().y;
    // Scrolling down raises the grid and so lowers the band within it: at y = 100 in a viewport
    // 300 high, the band runs from -100 to -400.
    viewTop = -y;
    viewBottom = -y - parent->rect().height;
    return true;
}

void RecycleGridLayoutGroup::OnMoveScrollEvent() {
    if (!_isInit || _listItemCount == 0) return;
    float viewTop = 0.0f;
    float viewBottom = 0.0f;
    if (!ViewBand(viewTop, viewBottom)) return;
    HideObjectsOutsideView(viewTop, viewBottom);
    ShowObjectsInsideView(viewTop, viewBottom);
}

void RecycleGridLayoutGroup::HideObjectsOutsideView(float viewTop, float viewBottom) {
    std::vector<Handle<ListItemContent>> leaving;
    const auto grid = transform();
    for (std::size_t i = 0; i < grid->childCount(); ++i) {
        const auto child = grid->GetChild(i);
        if (!child->gameObject()->ActiveSelf()) continue;
        const float y = child->localPosition().y;
        // A cell leaves when its top is under the band or its row's end is above it. With a row
        // step of 40 and a band from -100, a cell at -40 ends at -80 and leaves, while one at -80
        // ends at -120 and stays.
        if (y < viewBottom || y - RowStep() > viewTop) {
            if (auto cell = child->gameObject()->GetComponent<ListItemContent>()) leaving.push_back(cell);
        }
    }
    // Pooling reparents the cell, so the walk above only collects.
    for (const auto& cell : leaving) HideListItem(cell);
}

void RecycleGridLayoutGroup::ShowObjectsInsideView(float viewTop, float viewBottom) {
    const float step = RowStep();
    // Skips the rows above the band: without top padding, a band from -100 and a step of 40 give
    // row 2, which is index 6 with 3 columns.
    const int firstRow = step > 0.0f ? static_cast<int>(std::fabs(viewTop) / step) : 0;
    for (int index = _lineCount * firstRow; index < _listItemCount; ++index) {
        // Rows go down as the index grows, so the first one under the band ends the walk.
        if (GetRowsPosByIndex(index) < viewBottom) break;
        if (!_showObjectDic.contains(index)) RecycleListItem(index);
    }
}

Handle<ListItemContent> RecycleGridLayoutGroup::RecycleListItem(int index) {
    if (index >= _listItemCount) return {};
    if (const auto it = _showObjectDic.find(index); it != _showObjectDic.end()) return it->second;

    Handle<ListItemContent> cell;
    for (auto it = _hideObjects.begin(); it != _hideObjects.end(); ++it) {
        // A cell in another state is passed over and remains pooled. This search runs from the
        // front, while OnCleaning trims from the back.
        if (*it && (*it)->state() == ListItemContent::eState::Ready) {
            cell = *it;
            _hideObjects.erase(it);
            cell->gameObject()->SetActive(true);
            cell->transform()->SetParent(transform(), true);
            break;
        }
    }
    if (!cell) {
        const auto object = Engine::Instantiate(_listItemTemplate, transform());
        ++_instantiated;
        object->SetActive(true);
        if (const auto rect = object->GetComponent<RectTransform>()) rect->SetPivot({0.0f, 1.0f});
        // A template may carry the component already; the grid adds it otherwise.
        cell = object->GetComponent<ListItemContent>();
        if (!cell) cell = object->AddComponent<ListItemContent>();
    }

    // The map entry and the index are set before the visible callback runs, since the callback
    // picks its model by the index and may complete at once.
    _showObjectDic[index] = cell;
    cell->gameObject()->SetName(std::to_string(index));
    cell->SetIndex(index);
    cell->SetIsHide(false);
    cell->SetState(ListItemContent::eState::Loading);

    cell->transform()->SetLocalPosition({GetColsPosByIndex(index), GetRowsPosByIndex(index), 0.0f});
    cell->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (const auto rect = cell->rectTransform()) rect->SetSizeDelta(_cellSize);

    if (_onVisibleListContent) {
        // The completion holds its own handle and tests it, because it may run in a later frame
        // when the cell is gone.
        _onVisibleListContent(cell, [cell] {
            if (cell) cell->SetState(ListItemContent::eState::LoadCompleted);
        });
    } else {
        cell->SetState(ListItemContent::eState::LoadCompleted);
    }
    return cell;
}

void RecycleGridLayoutGroup::HideListItem(const Handle<ListItemContent>& cell) {
    if (!cell) return;
    // Removes the entry only if it is this very cell, so that another cell shown at the same index
    // keeps its place.
    if (const auto it = _showObjectDic.find(cell->index()); it != _showObjectDic.end() && it->second == cell) {
        _showObjectDic.erase(it);
    }
    _hideObjects.push_back(cell);
    cell->gameObject()->SetActive(false);
    if (_recycleBoxObject) cell->transform()->SetParent(_recycleBoxObject->transform(), true);
    cell->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    cell->SetIsHide(true);
    if (_onHideListContent) _onHideListContent(cell);
}

void RecycleGridLayoutGroup::DestroyListItem(const Handle<ListItemContent>& cell) {
    if (_hideObjects.size() <= Keep() || !cell) return;
    if (const auto it = _showObjectDic.find(cell->index()); it != _showObjectDic.end() && it->second == cell) {
        _showObjectDic.erase(it);
    }
    std::erase(_hideObjects, cell);
    Engine::Object::Destroy(cell->gameObject());
}

Engine::Routine RecycleGridLayoutGroup::UpdateListAllRoutine() {
    std::vector<Handle<ListItemContent>> shown;
    shown.reserve(_showObjectDic.size());
    // HideListItem erases from the map, so the cells are copied out before the first is hidden.
    for (const auto& [index, cell] : _showObjectDic) shown.push_back(cell);
    for (const auto& cell : shown) HideListItem(cell);
    if (!_isInit) co_await Engine::WaitUntil([this] { return _isInit; });
    if (_listItemCount > 0) {
        float viewTop = 0.0f;
        float viewBottom = 0.0f;
        if (ViewBand(viewTop, viewBottom)) ShowObjectsInsideView(viewTop, viewBottom);
    }
}

void RecycleGridLayoutGroup::StartCleaningRoutine() {
    // Stopping the running coroutine first keeps a repeated call from leaving two loops.
    StopCleaningRoutine();
    _cleaningRoutine = StartCoroutine(CleaningRoutine());
}

void RecycleGridLayoutGroup::StopCleaningRoutine() {
    if (_cleaningRoutine) StopCoroutine(_cleaningRoutine);
    _cleaningRoutine = {};
}

Engine::Routine RecycleGridLayoutGroup::CleaningRoutine() {
    for (;;) {
        co_await Engine::WaitForSeconds(CleaningInterval);
        OnCleaning(CleaningCpuShare);
    }
}

void RecycleGridLayoutGroup::OnCleaning(float useCpu) {
    const std::size_t keep = Keep();
    if (_hideObjects.size() <= keep) return;
    const double start = Engine::Time::RealtimeSinceStartup();
    // The share is taken of one frame at 60 per second: 0.1 gives about 1.7 ms.
    const double budget = static_cast<double>(useCpu) / 60.0;
    // Walking from the back keeps the lower positions valid after an erase. Cells that are not
    // Ready are skipped, and a dead handle is erased without a destroy.
    for (std::size_t i = _hideObjects.size(); i-- > 0 && _hideObjects.size() > keep;) {
        if (Engine::Time::RealtimeSinceStartup() >= start + budget) break;
        const Handle<ListItemContent> cell = _hideObjects[i];
        if (cell && cell->state() != ListItemContent::eState::Ready) continue;
        _hideObjects.erase(_hideObjects.begin() + static_cast<std::ptrdiff_t>(i));
        if (cell) Engine::Object::Destroy(cell->gameObject());
    }
}

float RecycleGridLayoutGroup::GetColsPosByIndex(int index) const {
    const int columns = _lineCount < 1 ? 1 : _lineCount;
    return _padding.Left + ColumnStep() * static_cast<float>(index % columns);
}

// Rows go down into negative y: index 7 in 3 columns is row 2, so a step of 40 without padding
// gives -80.
float RecycleGridLayoutGroup::GetRowsPosByIndex(int index) const {
    const int columns = _lineCount < 1 ? 1 : _lineCount;
    return -_padding.Top - RowStep() * static_cast<float>(index / columns);
}
