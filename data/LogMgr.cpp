#include "data/LogMgr.h"
