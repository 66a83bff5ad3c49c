#include "platform/ShareMgr.h"
