#pragma once
// What the game asks of the application that hosts it. Each host (desktop, Android, tests)
// installs one implementation in the host bridge.

#include <string>

/// The host's side of the bridge; implemented by the host and installed with CPlatformUtil::setHostServices.
class CHostServices {
public:
    virtual ~CHostServices() = default;

    /// A string that identifies this device; the archive is bound to it. Empty when the host has none.
    virtual std::string getDeviceId() = 0;

    // The calls below return false when the host cannot serve them (the default); a host that
    // lacks one logs why. Answers come back later through the bridge's host entry points.

    /// Shows the host's exit confirmation; "yes" ends the game through CPlatformUtil::exitGame.
    virtual bool showExitWarning() { return false; }
    /// Vibrates the device briefly.
    virtual bool vibrat() { return false; }
    /// Plays a full-screen video (asset name); its end is reported through CPlatformUtil::videoDone.
    virtual bool playVideo(const std::string& path)
    {
        (void)path;
        return false;
    }
    /// Starts the real-money charge of diamond pack `index`; the result comes through
    /// CPlatformUtil::purchaseFinished.
    virtual bool purchase(int index)
    {
        (void)index;
        return false;
    }
    /// Price text of charge pack `index` from the host's charge service; empty when it has none.
    virtual std::string getPriceDesc(int index)
    {
        (void)index;
        return std::string();
    }
};
