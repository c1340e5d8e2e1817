// A shipped level the store took in from an earlier catalogue, brought up to date with a later
// one: what names it and files it may change, what it is and how it stands may not.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "Sqlite.h"

namespace lockstep::store {

// Copies every key of `shipped` but its boards, its flags and its "levelName" (by which it is
// known) onto the level records of that name whose boards are still the shipped ones; a record
// whose boards differ is another level now and stays as it is.
void RelabelShipped(sqlite::Database& db, const nlohmann::json& shipped, const std::string& now);

}  // namespace lockstep::store
