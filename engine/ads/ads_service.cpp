/*
 * Turns the advertising error codes into fixed text for logs and decides which service the process
 * talks to. One file-local pointer holds an installed service, and each lookup falls back to the
 * shared local one while it is null.
 */
#include "engine/ads/ads_service.h"

#include "engine/ads/local_ads_service.h"

namespace eng {

const char* adsErrorName(AdsInitializationError error) {
    switch (error) {
        case AdsInitializationError::InternalError:
            return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsInitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value outside the enumerators; leaving out a `default` lets compilers warn
    // when a new one has no case.
    return "UNKNOWN";
}

const char* adsErrorName(AdsLoadError error) {
    switch (error) {
        case AdsLoadError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdsLoadError::InternalError:
            return "INTERNAL_ERROR";
        case AdsLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsLoadError::NoFill:
            return "NO_FILL";
        case AdsLoadError::Timeout:
            return "TIMEOUT";
        case AdsLoadError::UnknownUnit:
            return "UNKNOWN_UNIT";
    }
    return "UNKNOWN";
}

namespace {
AdsService* installed = nullptr;
}

AdsService& adsService() {
    if (installed) return *installed;
    return LocalAdsService::shared();
}

// Replaces the pointer without deleting the previous service or moving its pending answers.
void installAdsService(AdsService* service) { installed = service; }

} // namespace eng
