#include "strip/ChannelStrip.h"

#include <algorithm>

// The equaliser's three places: before the dynamics, in the detector path only,
// or after the dynamics.

void ChannelStrip::placeEqualiser (float* x, float* detector, const float* key, int n)
{
    // The equaliser before the dynamics, or in the detector path only; the
    // detector hears the key input while "Gate Ext Key" is on.
    if (eqSidechain)
    {
        const bool equaliseDetector = eqOn && ! gateKey;
        if (equaliseDetector)
            eq.processBlock (x, detector, n);
        for (int i = 0; i < n; ++i)
        {
            const float dry = eq.delayDry (x[i]);
            if (! equaliseDetector)
                detector[i] = dry;
            x[i] = dry;
        }
    }
    else
    {
        if (eqPreDyn)
            processEqInsert (x, n);
        std::copy (x, x + n, detector);
    }

    if (gateKey)
        for (int i = 0; i < n; ++i)
            detector[i] = key != nullptr ? key[i] : 0.0f;
}

void ChannelStrip::processEqInsert (float* x, int n)
{
    // The equaliser always runs, so switching it in neither shifts the timing
    // nor starts it from stale state.
    float equalised[maxRunLength];
    eq.processBlock (x, equalised, n);
    for (int i = 0; i < n; ++i)
    {
        const float dry = eq.delayDry (x[i]);
        x[i] = eqOn ? equalised[i] : dry;
    }
    eqOutputStage.processBlock (x, n);
}

void ChannelStrip::placeEqualiserAfter (float* x, int n)
{
    if (! eqSidechain && ! eqPreDyn)
        processEqInsert (x, n);
}
