#pragma once
// Checks a list of win or lose conditions: it must not be empty, and no two of
// its conditions may be of the same class.

#include "src/Battle/Engine/Judge/VictoryConditions/IVictoryCondition.h"

#include <memory>
#include <string>
#include <vector>

namespace AppBattle::VictoryConditions::Validation {

class ConditionsValidator {
public:
    enum class ReasonCode { Empty = 0, Duplicates = 1, Confliction = 2 };

    struct InvalidReason {
        ReasonCode Code;
        std::string Message;
        // "<code name> : <message>".
        std::string ToString() const;
    };

    // `conditions` may be null (a missing list); it must outlive the validator.
    explicit ConditionsValidator(const std::vector<std::shared_ptr<IVictoryCondition>>* conditions)
        : conditions(conditions) {}

    // The broken rules, in rule order; empty when the list is sound.
    std::vector<InvalidReason> Validate() const;

private:
    const std::vector<std::shared_ptr<IVictoryCondition>>* conditions;
};

} // namespace AppBattle::VictoryConditions::Validation
