#include "src/Data/MasterModel/Item/ItemInformations.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

template class App::AbstractMaster<Quarn::Domain::MasterModel::ItemInformations,
                                   Quarn::Domain::MasterModel::ItemInformationsData,
                                   Quarn::Domain::MasterModel::ItemInformationsData::Key>;
