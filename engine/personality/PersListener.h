#pragma once

class CPersManufacturer;
class CPersModel;

// Told by the personality library about changes that patched fixtures must
// follow. The patch registers one; fixtures point into the library and keep
// their personality text, so they can drop their references before a
// manufacturer or model is deleted and bind again later. A listener removes
// itself (CPersManager::RemoveListener) before it goes away.
class CPersListener
{
public:
    virtual ~CPersListener() = default;

    // Called before the model (or, with no model, every model of the
    // manufacturer and the manufacturer itself) is deleted.
    virtual void ReleasePersonality(const CPersManufacturer* manufacturer, const CPersModel* model) = 0;
    // The manufacturer's models changed (loaded, for one): fixtures naming it
    // send their personality again and bind what was missing.
    virtual void RefreshPersonality(const CPersManufacturer* manufacturer) = 0;
};
