#pragma once

// The conditions of the reports are those of every filter and query.
#include "kovra/procs/conditions.h"
