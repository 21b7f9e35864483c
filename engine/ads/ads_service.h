#pragma once
// The advertising service the game talks to: initialise with a game id, load ad
// units, place and load a banner. Every answer arrives later, on the main thread,
// through the callbacks handed in with the request. Whoever holds a callback may
// be gone by then, so callbacks check their own target before they act.
#include <functional>
#include <string>

namespace eng {

enum class AdsInitializationError { InternalError, InvalidArgument, AdBlockerDetected };
enum class AdsLoadError { NotInitialized, InternalError, InvalidArgument, NoFill, Timeout, UnknownUnit };
enum class BannerPosition { TopCenter, BottomCenter };

// The service's own names for its errors, as they appear in the game's logs.
const char* adsErrorName(AdsInitializationError error);
const char* adsErrorName(AdsLoadError error);

struct AdsInitializationListener {
    std::function<void()> completed;
    std::function<void(AdsInitializationError error, const std::string& message)> failed;
};

struct AdsLoadListener {
    std::function<void(const std::string& unitId)> loaded;
    std::function<void(const std::string& unitId, AdsLoadError error, const std::string& message)> failed;
};

struct BannerLoadOptions {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> error;
};

class AdsService {
public:
    virtual ~AdsService() = default;

    // The name the service goes by in logs.
    virtual std::string displayName() const = 0;
    // True once any initialisation has completed in this process.
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode, AdsInitializationListener listener) = 0;
    virtual void load(const std::string& unitId, AdsLoadListener listener) = 0;
    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void loadBanner(const std::string& unitId, BannerLoadOptions options) = 0;

    // Delivers the answers that are due. The frame calls it once, at its start
    // (see AdsAnswerSystem), so answers always reach the game on the main thread.
    virtual void deliverAnswers() = 0;
};

// The process's service: the local one unless another was installed.
AdsService& adsService();
// Installs a service (tests, another backend); null goes back to the local one.
// The caller keeps ownership and uninstalls it before it goes.
void installAdsService(AdsService* service);

} // namespace eng
