#pragma once

class CPersModel;

// What a model needs of the manufacturer that holds it: its place in the
// library for index paths, and where a model's first change is reported.
// The manufacturer is a model's engine parent and implements this too.
class CPersModelOwner
{
public:
    virtual ~CPersModelOwner() = default;

    virtual int GetIndex() const = 0;
    virtual int IndexOfModel(const CPersModel* model) const = 0;
    virtual void SetModified(bool modified) = 0;
    // Patched fixtures that use the model drop their references before a
    // part of it is deleted, and bind again afterwards.
    virtual void ReleaseModelUsers(const CPersModel*) {}
    virtual void RefreshModelUsers() {}
};
