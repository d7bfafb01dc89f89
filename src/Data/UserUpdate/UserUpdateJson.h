#pragma once
// The JSON side of the user-data delta, for .cpp files only (it pulls in
// nlohmann-json): every answer carries a delta, and its reader and writer are
// compiled once, in UserUpdate.cpp, rather than in each file that reads an answer.

#include "src/Data/UserUpdate/UserUpdate.h"

#include "src/Data/Master/Base/RecordJson.h"

QUARN_EXTERN_RECORD_JSON(Quarn::Api::Response::User::UserUpdate);
