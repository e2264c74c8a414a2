#pragma once

// The main-thread async model in one include.
#include "AsyncScope.h"
#include "CancellationToken.h"
#include "Event.h"
#include "Scheduler.h"
#include "Task.h"
#include "WhenAll.h"
