// One SDK reference owned by a scope: released with EdsRelease when the scope
// ends, whichever way it ends. An empty guard releases nothing.
#pragma once

#include "sdk/camera_sdk.h"

class ScopedRef {
public:
    explicit ScopedRef(EdsBaseRef ref = nullptr) : m_ref(ref) {}
    ~ScopedRef()
    {
        if (m_ref)
            EdsRelease(m_ref);
    }
    ScopedRef(const ScopedRef&) = delete;
    ScopedRef& operator=(const ScopedRef&) = delete;

    EdsBaseRef get() const { return m_ref; }
    // Where an SDK call may write a new reference; the guard must be empty.
    EdsBaseRef* out() { return &m_ref; }

private:
    EdsBaseRef m_ref;
};
