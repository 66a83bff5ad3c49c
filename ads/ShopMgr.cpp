#include "ads/ShopMgr.h"
