#include "src/Api/Client/Account/IAccountApiNeighbours.h"

#include <utility>

namespace Quarn::Api {

namespace {

std::shared_ptr<IAccountApiNeighbours>& Installed() {
    static std::shared_ptr<IAccountApiNeighbours> s_Neighbours;
    return s_Neighbours;
}

} // namespace

void AccountApiNeighbours::Set(std::shared_ptr<IAccountApiNeighbours> neighbours) {
    Installed() = std::move(neighbours);
}

IAccountApiNeighbours* AccountApiNeighbours::Get() {
    return Installed().get();
}

} // namespace Quarn::Api
