/*
 * Checks a condition list and reports each broken rule as a code with a message. Validate tests
 * for emptiness first, then counts the entries of each concrete class. ToString gives a reason the
 * text form that the builder puts in its exception.
 */
#include "src/Battle/Engine/Judge/VictoryConditions/Validation/ConditionsValidator.h"

#include <map>
#include <typeindex>

namespace AppBattle::VictoryConditions::Validation {

namespace {

const char* CodeName(ConditionsValidator::ReasonCode code) {
    switch (code) {
    case ConditionsValidator::ReasonCode::Empty:
        return "Empty";
    case ConditionsValidator::ReasonCode::Duplicates:
        return "Duplicates";
    case ConditionsValidator::ReasonCode::Confliction:
        return "Confliction";
    }
    return "";
}

} // namespace

std::string ConditionsValidator::InvalidReason::ToString() const {
    return std::string(CodeName(Code)) + " : " + Message;
}

std::vector<ConditionsValidator::InvalidReason> ConditionsValidator::Validate() const {
    std::vector<InvalidReason> reasons;
    if (conditions == nullptr || conditions->empty()) {
        reasons.push_back({ReasonCode::Empty, "勝利・敗北条件が設定されていません。"});
        // A null list has to stop here, as the loop below dereferences it; an empty one just skips
        // the loop.
        if (conditions == nullptr) return reasons;
    }
    std::map<std::type_index, int> groups;
    int largest = 0;
    for (const auto& condition : *conditions) {
        const IVictoryCondition& ref = *condition;
        // Counts by dynamic class, as typeid is applied to a reference to a polymorphic type. Two
        // TimeOver and one Assault make `largest` 2, and one reason covers the list however many
        // classes repeat.
        largest = std::max(largest, ++groups[std::type_index(typeid(ref))]);
    }
    if (largest > 1) {
        reasons.push_back({ReasonCode::Duplicates, "重複した勝利・敗北条件が設定されています。"});
    }
    return reasons;
}

} // namespace AppBattle::VictoryConditions::Validation
