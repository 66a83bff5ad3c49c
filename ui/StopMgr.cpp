#include "ui/StopMgr.h"
