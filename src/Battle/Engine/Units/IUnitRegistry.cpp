#include "src/Battle/Engine/Units/IUnitRegistry.h"

namespace AppBattle::Units {

namespace {
IUnitRegistry* s_instance = nullptr;
} // namespace

IUnitRegistry* IUnitRegistry::Instance() { return s_instance; }

void IUnitRegistry::SetInstance(IUnitRegistry* registry) { s_instance = registry; }

} // namespace AppBattle::Units
