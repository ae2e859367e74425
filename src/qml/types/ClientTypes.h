#pragma once

// The updates page and the quote submission form.

#include "Foreign.h"
#include "client/ClientScope.h"
#include "client/RequestFormRows.h"
#include "client/RequestsHandler.h"
#include "client/UpdatesManager.h"

TOVI_FOREIGN(client::ClientScope, ClientScope);
TOVI_FOREIGN(client::UpdatesManager, UpdatesManager);
TOVI_FOREIGN(client::RequestsHandler, RequestsHandler);
TOVI_FOREIGN(client::RequestFormRows, RequestFormRows);
