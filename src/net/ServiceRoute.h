#pragma once

#include "net/RequestRecords.h"

// Where a request to the drawing service goes, from the settings: the
// service of the current mode and, in the Internet mode, the user's proxy.
// A service host may name its port ("host:port", as the request's address
// must for an HTTP proxy to reach a service off port 80); that port is then
// the one connected to on every route.
TNetSettings RequestNetSettings();
