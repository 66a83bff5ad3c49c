/*
 * Turns precision kinds into report names; a value outside the enum leaves the switch and also
 * gives "UNKNOWN".
 */
#include "sdk/AdNetwork.h"

namespace sdk {

std::string_view AdPrecisionName(AdPrecision precision) {
    switch (precision) {
    case AdPrecision::Estimated:
        return "ESTIMATED";
    case AdPrecision::PublisherProvided:
        return "PUBLISHER_PROVIDED";
    case AdPrecision::Precise:
        return "PRECISE";
    case AdPrecision::Unknown:
        break;
    }
    return "UNKNOWN";
}

} // namespace sdk
