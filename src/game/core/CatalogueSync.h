// Brings the device's copy of the published levels up to date with the server: a complete
// download the first time, and afterwards a listing of the published ids (which carries no level
// cells) and only the records changed since the last sync, so an unchanged catalogue costs its
// listing alone.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/CatalogueCopy.h"
#include "platform/base/Task.h"

namespace lockstep {

class Backend;

// The published levels, oldest first, page by page.
CloudQuery Published();
// The first request a sync will make: sent ahead, it travels beside the sign-in's own.
CloudQuery FirstSyncQuery(const CatalogueCopy& cache);
Task<void> SyncCatalogue(Backend& client, CatalogueCopy& cache);

}  // namespace lockstep
