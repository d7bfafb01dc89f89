#pragma once
// What every stage-enemy row offers: which enemy unit, at which level, and
// whether it is named or a boss.

namespace Quarn::Domain {

class IEnemyData {
public:
    virtual ~IEnemyData() = default;
    virtual int EnemyId() const = 0;
    virtual bool IsNamed() const = 0;
    virtual bool IsBoss() const = 0;
    virtual int EnemyLevel() const = 0;
};

// The base of the stage-enemy rows, which answer IEnemyData with their own fields
// of the same names. Inside the row those fields hide the interface's members:
// `row.EnemyId` is the field, `static_cast<const IEnemyData&>(row).EnemyId()` the
// interface.
template <class Row>
class EnemyDataRow : public IEnemyData {
public:
    int EnemyId() const final { return Self().EnemyId; }
    bool IsNamed() const final { return Self().IsNamed; }
    bool IsBoss() const final { return Self().IsBoss; }
    int EnemyLevel() const final { return Self().EnemyLevel; }

protected:
    EnemyDataRow() = default;
    EnemyDataRow(const EnemyDataRow&) = default;
    EnemyDataRow& operator=(const EnemyDataRow&) = default;

private:
    const Row& Self() const { return static_cast<const Row&>(*this); }
};

} // namespace Quarn::Domain
