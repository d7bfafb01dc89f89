#pragma once
// The badge values of the global menu: a mission reward can be received, the
// number of presents, a unit can be had for its pieces, a free draw is on offer.
// Kept in memory only (false and 0 after a start until the home answer comes);
// the badge updater (IUpdateBadgeUseCase) is its one writer, and the menu and the
// present badge read it once a frame. One per process (Instance), created on
// first use. Main thread only.

#include <cstdint>

namespace Quarn::Domain::User {

class Badge {
public:
    static Badge& Instance();

    Badge() = default;
    Badge(const Badge&) = delete;
    Badge& operator=(const Badge&) = delete;

    bool IsShowMissionBadge() const { return m_IsShowMissionBadge; }
    void SetIsShowMissionBadge(bool value) { m_IsShowMissionBadge = value; }
    std::int32_t PresentCount() const { return m_PresentCount; }
    void SetPresentCount(std::int32_t value) { m_PresentCount = value; }
    bool IsShowCharaBadge() const { return m_IsShowCharaBadge; }
    void SetIsShowCharaBadge(bool value) { m_IsShowCharaBadge = value; }
    bool IsShowGachaBadge() const { return m_IsShowGachaBadge; }
    void SetIsShowGachaBadge(bool value) { m_IsShowGachaBadge = value; }

    void UpdateMissionBadge(bool isShow) { m_IsShowMissionBadge = isShow; }
    void UpdatePresentCount(std::int32_t count) { m_PresentCount = count; }
    void UpdateCharaBadge(bool isShow) { m_IsShowCharaBadge = isShow; }
    void UpdateGachaBadge(bool isShow) { m_IsShowGachaBadge = isShow; }

private:
    bool m_IsShowMissionBadge = false;
    std::int32_t m_PresentCount = 0;
    bool m_IsShowCharaBadge = false;
    bool m_IsShowGachaBadge = false;
};

} // namespace Quarn::Domain::User
