#pragma once
// A scroll view whose content is a grid of equal pages. A drag turns one page
// in its direction once it has gone a page-turn distance (0.2 of the
// normalised width by default, divided by the page count), else the view
// springs back; code moves to a page with an eased glide (SetSnapRect, the
// ShowNext moves) or at once (SetDefaultPosition). Page h of n lies at the
// normalised x = h / (n - 1). The glide eases by ten times the frame time per
// frame and lands exactly once within 0.009 (within 1 on a single page).
//
// A drag that ends on its own page reports FinishSnapAction twice: once at
// the end of the drag and again the next frame, when the pending glide ends.
// Templates turn the scroll view's inertia off, so the content rests where the
// glide puts it. Main thread only.

#include "engine/core/Vector.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

class ScrollSnapRect : public Engine::ScrollRect {
public:
    using PageAction = std::function<void(int h, int v)>;

    // Called only when set.
    PageAction FinishSnapAction;
    PageAction BeginDragAction;
    PageAction EndDragAction;
    PageAction InitializeAction;
    PageAction TargetedPositionAction;

    int HorizontalIndex = 0;
    int VerticalIndex = 0;

    void SetStatus(int horizontalPages, int verticalPages, float pagerPerDistance);
    // Chooses a target page; the view glides there.
    void SetSnapRect(int newH, int newV);
    // Places the view at a page at once.
    void SetDefaultPosition(int h, int v);
    // Places the view at a normalised position at once, the indices unchanged.
    void InitializePosition(Engine::Vector2 position);
    void ShowNextRight(bool isBackFirst);
    void ShowNextLeft(bool isBackEnd);
    void ShowNextBottom();
    void ShowNextTop();
    int GetHorizontalIndex() const noexcept { return HorizontalIndex; }
    int GetVerticalIndex() const noexcept { return VerticalIndex; }

    bool IsMostLeftContents() const noexcept { return HorizontalIndex < 1; }
    bool IsMostRightContents() const noexcept { return HorizontalIndex + 1 >= _horizontalContentsNum; }
    bool IsMostTopContents() const noexcept { return VerticalIndex < 1; }
    bool IsMostBottomContents() const noexcept { return VerticalIndex + 1 >= _verticalContentsNum; }

    int horizontalContentsNum() const noexcept { return _horizontalContentsNum; }
    int verticalContentsNum() const noexcept { return _verticalContentsNum; }
    float pagerDistanceX() const noexcept { return _pagerDistanceX; }
    float pagerDistanceY() const noexcept { return _pagerDistanceY; }
    float sqrSmoothDistance() const noexcept { return _sqrSmoothDistance; }
    Engine::Vector2 targetPosition() const noexcept { return _targetPosition; }
    bool isSnapable() const noexcept { return _isSnapable; }

    Engine::Vector2 GetTargetPosition(int h, int v);
    Engine::Vector2 GetSnapPosition() { return GetTargetPosition(HorizontalIndex, VerticalIndex); }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;

private:
    void SnapCheck();

    int _horizontalContentsNum = 1;
    int _verticalContentsNum = 1;
    bool _dragging = false;
    Engine::Vector2 _targetPosition{};
    float _hPerPage = 0.0f;
    float _vPerPage = 0.0f;
    Engine::Vector2 _inPosition{};
    float _pagerDistanceX = 0.0f;
    float _pagerDistanceY = 0.0f;
    bool _isSnapable = false;
    float _sqrSmoothDistance = 0.009f * 0.009f;
    float _pagerPerDistance = 0.2f;
};
