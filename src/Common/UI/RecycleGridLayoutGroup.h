#pragma once
// A virtualised grid for long vertical lists, on the content rectangle of a
// scroll view (its pivot on its top edge, the viewport as its parent). Cells
// are laid out in rows of lineCount columns; only the cells whose rows touch
// the visible band exist as active objects. A cell leaving the band goes into
// a pool of hidden cells (held by an object "RecycleContent" beside the grid)
// and is reused for the next index that comes in; a timer trims the pool a
// little at a time, once a second, never below bufferLength rows.
//
// The owner sets listItemCount, may call InitPosition, then UpdateListAll; its
// visible callback fills a cell from its model at ListItemContent::index() and
// calls the completion action, at once or in a later frame:
//
//     grid->SetOnVisibleListItem([this](Engine::Handle<ListItemContent> cell, std::function<void()> done) {
//         Fill(cell, models[cell->index()]);
//         done();
//     });
//     grid->SetListItemCount(static_cast<int>(models.size()));
//     grid->InitPosition();
//     grid->UpdateListAll();
//
// Cell positions are local to the grid, from its pivot, y upwards; a cell's
// pivot is its top-left corner. Main thread only.

#include "src/Common/UI/ListItemContent.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
} // namespace Engine

class RecycleGridLayoutGroup : public Engine::Component {
public:
    struct Padding {
        float Left = 0.0f;
        float Right = 0.0f;
        float Top = 0.0f;
        float Bottom = 0.0f;
    };
    using VisibleCallback = std::function<void(Engine::Handle<ListItemContent> cell, std::function<void()> completed)>;
    using HideCallback = std::function<void(Engine::Handle<ListItemContent> cell)>;

    // Seconds of game time between two cleaning passes, and their processor share.
    static constexpr double CleaningInterval = 1.0;
    static constexpr float CleaningCpuShare = 0.1f;

    // What the template sets.
    Engine::Template _listItemTemplate;
    Padding _padding;
    Engine::Vector2 _cellSize{32.0f, 32.0f};
    Engine::Vector2 _cellSpacing{0.0f, 0.0f};

    int listItemCount() const noexcept { return _listItemCount; }
    // Stores the count and sizes the content (CalcScrollArea).
    void SetListItemCount(int value);
    int bufferLength() const noexcept { return _bufferLength; }
    void SetBufferLength(int value) noexcept { _bufferLength = value; }
    const VisibleCallback& onVisibleListItem() const noexcept { return _onVisibleListContent; }
    void SetOnVisibleListItem(VisibleCallback value) { _onVisibleListContent = std::move(value); }
    const HideCallback& onHideListItem() const noexcept { return _onHideListContent; }
    void SetOnHideListItem(HideCallback value) { _onHideListContent = std::move(value); }
    int lineCount() const noexcept { return _lineCount; }
    // Any value below 2 stores 1.
    void SetLineCount(int value) noexcept { _lineCount = value < 2 ? 1 : value; }
    Engine::Vector2 cellSize() const noexcept { return _cellSize; }
    void SetCellSize(Engine::Vector2 value) noexcept { _cellSize = value; }
    Engine::Vector2 cellSpacing() const noexcept { return _cellSpacing; }
    void SetCellSpacing(Engine::Vector2 value) noexcept { _cellSpacing = value; }
    bool isInit() const noexcept { return _isInit; }

    // Pools every shown cell and, once the grid is initialised, fills the band.
    void UpdateListAll();
    // Scrolls to the top: the anchored position becomes (x, 0).
    void InitPosition();
    // Moves the grid to world (x, 0, 0) and initialises it again.
    void Init();
    void SetItemTemplate(Engine::Template itemTemplate) { _listItemTemplate = std::move(itemTemplate); }
    // Sizes the content to its rows and the padding, then runs the passes.
    void CalcScrollArea();
    // The cell for index, brought in from the pool or made; none past the count.
    Engine::Handle<ListItemContent> RecycleListItem(int index);
    void HideListItem(const Engine::Handle<ListItemContent>& cell);
    // Destroys a pooled cell while the pool holds more than bufferLength rows.
    void DestroyListItem(const Engine::Handle<ListItemContent>& cell);
    void StartCleaningRoutine();
    void StopCleaningRoutine();
    // One trimming pass: Ready cells from the pool's end, while the pool holds
    // more than bufferLength rows, within useCpu / 60 s of real time.
    void OnCleaning(float useCpu);

    float GetColsPosByIndex(int index) const;
    float GetRowsPosByIndex(int index) const;

    // What the passes see.
    const std::map<int, Engine::Handle<ListItemContent>>& shownCells() const noexcept { return _showObjectDic; }
    const std::vector<Engine::Handle<ListItemContent>>& pooledCells() const noexcept { return _hideObjects; }
    // Cells made from the template since the grid was created.
    std::uint64_t instantiatedCount() const noexcept { return _instantiated; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine InitScrollArea();
    Engine::Routine UpdateListAllRoutine();
    Engine::Routine CleaningRoutine();
    void OnMoveScrollEvent();
    void HideObjectsOutsideView(float viewTop, float viewBottom);
    void ShowObjectsInsideView(float viewTop, float viewBottom);
    // The band from the grid's place in its parent: top and bottom.
    bool ViewBand(float& viewTop, float& viewBottom);
    Engine::Handle<Engine::RectTransform> rectTransform();
    Engine::Handle<Engine::RectTransform> parentRect();
    float RowStep() const noexcept { return _cellSize.y + _cellSpacing.y; }
    float ColumnStep() const noexcept { return _cellSize.x + _cellSpacing.x; }
    std::size_t Keep() const noexcept;

    int _listItemCount = 0;
    int _bufferLength = 1;
    std::map<int, Engine::Handle<ListItemContent>> _showObjectDic;
    std::vector<Engine::Handle<ListItemContent>> _hideObjects;
    Engine::Handle<Engine::GameObject> _recycleBoxObject;
    int _lineCount = 1;
    bool _isInit = false;
    VisibleCallback _onVisibleListContent;
    HideCallback _onHideListContent;
    Engine::Coroutine _cleaningRoutine;
    Engine::Handle<Engine::RectTransform> _rectTransform;
    // The scroll view whose value changes run the passes, and the listener
    // added to it: added once per grid, however often it is initialised.
    Engine::Handle<Engine::ScrollRect> _scrollRect;
    std::uint64_t _scrollListener = 0;
    std::uint64_t _instantiated = 0;
};
