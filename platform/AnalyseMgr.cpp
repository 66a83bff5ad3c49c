#include "platform/AnalyseMgr.h"
