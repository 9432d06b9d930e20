#pragma once

// The helpers that know nothing of the business live with the platform.
#include "platform/core/xprocs.h"
