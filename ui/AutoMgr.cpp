#include "ui/AutoMgr.h"
