/*
 * Keeps one shared holder: Set moves a new object into it, dropping the holder's share of the
 * previous one, and Get lends a raw pointer that keeps nothing alive.
 */
#include "src/Api/Client/Account/IAccountApiNeighbours.h"

#include "engine/base/ProcessState.h"

#include <utility>

namespace Quarn::Api {

namespace {

std::shared_ptr<IAccountApiNeighbours>& Installed() {
    static Engine::ProcessGlobal<std::shared_ptr<IAccountApiNeighbours>> s_Neighbours{"the account client neighbours"};
    return s_Neighbours.Get();
}

} // namespace

void AccountApiNeighbours::Set(std::shared_ptr<IAccountApiNeighbours> neighbours) {
    Installed() = std::move(neighbours);
}

IAccountApiNeighbours* AccountApiNeighbours::Get() { return Installed().get(); }

} // namespace Quarn::Api
