#include "rank/UserSDKMgr.h"
