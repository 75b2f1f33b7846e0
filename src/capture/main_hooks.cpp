#include "capture/main_hooks.h"

// The do-nothing instances hold no state, so every window may share them.
ReviewHooks& ReviewHooks::None()
{
    static ReviewHooks none;
    return none;
}

PhotoboothHooks& PhotoboothHooks::None()
{
    static PhotoboothHooks none;
    return none;
}

LiveViewHooks& LiveViewHooks::None()
{
    static LiveViewHooks none;
    return none;
}

SequenceHooks& SequenceHooks::None()
{
    static SequenceHooks none;
    return none;
}
