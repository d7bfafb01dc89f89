/*
 * Gives each kind of skip its own read-only interface and one final class that implements it. The
 * shared base holds what every skip has, a stage and a count, so the skip client can send them all
 * through one helper, while the derived interfaces add the ids and mode that a kind needs for its
 * form fields and analytics. The challenge reset stands apart with an interface of its own, as it
 * carries no count.
 */
#pragma once
// The bodies of the battle skips (story, event, event boss, special) and of the
// story challenge reset. Every value is a 32-bit integer written as decimal text;
// stage modes travel as their numbers. Immutable once built.

#include "src/Api/Client/Common/IPostData.h"
#include "src/Domain/QuestSelect/Data/StageMode.h"

#include <cstdint>

namespace Quarn::Api::Post {

using StageMode = ::Quarn::Domain::QuestSelect::Data::StageMode;

// The skip client's helper takes this type: it needs only GetPostData for the body and Count for
// the analytics report.
class IBattleSkipPostBase : public IPostData {
public:
    // For an event boss this is the boss stage id, which analytics receive as the mode instead of
    // the stage.
    virtual std::int32_t StageId() const = 0;
    // The clears to skip; the skip dialogs send at least 1.
    virtual std::int32_t Count() const = 0;
};

class IBattleSkipPost : public IBattleSkipPostBase {
public:
    virtual std::int32_t ChapterId() const = 0;
    // The return type is written Post::StageMode because this accessor has the same name and hides
    // the enum inside the class.
    virtual Post::StageMode StageMode() const = 0;
};

class IEventBattleSkipPost : public IBattleSkipPostBase {
public:
    // Takes the chapter's place in the analytics report.
    virtual std::int32_t EventId() const = 0;
    virtual Post::StageMode StageMode() const = 0;
};

class IEventBossBattleSkipPost : public IBattleSkipPostBase {
public:
    virtual std::int32_t EventId() const = 0;
};

// Adds nothing to the base, since a special stage is named by its stage id alone; the separate
// type keeps the other kinds of skip from being passed to SpecialBattleSkip.
class ISpecialBattleSkipPost : public IBattleSkipPostBase {};

// Not derived from IBattleSkipPostBase, so a reset cannot be handed to a skip method.
class IResetChallengeCountPost : public IPostData {
public:
    virtual std::int32_t ChapterId() const = 0;
    virtual std::int32_t StageId() const = 0;
    virtual Post::StageMode StageMode() const = 0;
};

// Fields "ChapterId", "StageId", "StageMode", "Count".
class BattleSkipPost final : public IBattleSkipPost {
public:
    // The ids and the count are all plain integers, so the compiler does not catch swapped
    // arguments; only the mode has a type of its own.
    BattleSkipPost(std::int32_t chapterId, std::int32_t stageId, Post::StageMode stageMode, std::int32_t count);

    std::int32_t ChapterId() const override { return m_ChapterId; }
    std::int32_t StageId() const override { return m_StageId; }
    Post::StageMode StageMode() const override { return m_StageMode; }
    std::int32_t Count() const override { return m_Count; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_ChapterId;
    std::int32_t m_StageId;
    Post::StageMode m_StageMode;
    std::int32_t m_Count;
};

// Fields "EventId", "StageId", "StageMode", "Count".
class EventBattleSkipPost final : public IEventBattleSkipPost {
public:
    EventBattleSkipPost(std::int32_t eventId, std::int32_t stageId, Post::StageMode stageMode, std::int32_t count);

    std::int32_t EventId() const override { return m_EventId; }
    std::int32_t StageId() const override { return m_StageId; }
    Post::StageMode StageMode() const override { return m_StageMode; }
    std::int32_t Count() const override { return m_Count; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_EventId;
    std::int32_t m_StageId;
    Post::StageMode m_StageMode;
    std::int32_t m_Count;
};

// Fields "EventId", "StageId", "Count".
class EventBossBattleSkipPost final : public IEventBossBattleSkipPost {
public:
    // The order is event, boss stage, count, without the mode that the event skip takes before its
    // count.
    EventBossBattleSkipPost(std::int32_t eventId, std::int32_t stageId, std::int32_t count);

    std::int32_t EventId() const override { return m_EventId; }
    std::int32_t StageId() const override { return m_StageId; }
    std::int32_t Count() const override { return m_Count; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_EventId;
    std::int32_t m_StageId;
    std::int32_t m_Count;
};

// Fields "StageId", "Count".
class SpecialBattleSkipPost final : public ISpecialBattleSkipPost {
public:
    SpecialBattleSkipPost(std::int32_t stageId, std::int32_t count);

    std::int32_t StageId() const override { return m_StageId; }
    std::int32_t Count() const override { return m_Count; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_StageId;
    std::int32_t m_Count;
};

// Fields "ChapterId", "StageId", "StageMode".
class ResetChallengeCountPost final : public IResetChallengeCountPost {
public:
    ResetChallengeCountPost(std::int32_t chapterId, std::int32_t stageId, Post::StageMode stageMode);

    std::int32_t ChapterId() const override { return m_ChapterId; }
    std::int32_t StageId() const override { return m_StageId; }
    Post::StageMode StageMode() const override { return m_StageMode; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_ChapterId;
    std::int32_t m_StageId;
    Post::StageMode m_StageMode;
};

} // namespace Quarn::Api::Post
