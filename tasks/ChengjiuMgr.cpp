#include "tasks/ChengjiuMgr.h"
