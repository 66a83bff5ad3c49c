#include "ui/PauseMgr.h"
