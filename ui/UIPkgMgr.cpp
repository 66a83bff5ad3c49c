#include "ui/UIPkgMgr.h"
