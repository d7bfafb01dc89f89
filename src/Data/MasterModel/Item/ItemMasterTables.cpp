/*
 * Instantiates the ItemInformations table, with the base's JSON header included.
 */
#include "src/Data/MasterModel/Item/ItemInformations.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::ItemInformations);
