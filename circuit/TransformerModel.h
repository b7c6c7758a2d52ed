#pragma once

namespace norvwirn
{

/** The microphone input transformer.

    The input is integrated into a core field H by a leaky integrator, the
    field moves the magnetisation M along a Jiles-Atherton style hysteresis
    law (Langevin anhysteretic curve, pinning, reversible fraction, mean-field
    coupling), and the normalised magnetisation sets the instantaneous gain
    applied to the input sample. Everything runs in single precision.

    A plain record: the owner writes the parameters, then calls prepare, which
    derives what the samples use from them and clears the states. The model
    does not guard its output; its owner replaces a non-finite result and
    calls reset.
*/
struct TransformerModel
{
    double leakHz = 3.0;   // leak corner of the flux integrator, Hz
    double gainHz = 96.0;  // gain of the flux integrator, per second
    float w = 0.1f;        // depth of the symmetric gain reduction
    float A = 0.04f;       // depth of the sign-dependent gain term
    float Ms = 1.0f;       // saturation magnetisation
    float a = 0.3f;        // shape of the Langevin curve
    float alpha = 0.0016f; // mean-field coupling
    float k = 0.12f;       // pinning
    float c = 0.45f;       // reversible fraction
    float p = 1.0f;        // scale of both gain terms

    float leakCoeff = 0.0f; // per-sample leak of the integrator
    float gainCoeff = 0.0f; // per-sample gain of the integrator

    /** The products of the parameters that every sample uses, computed once
        by prepare, as the samples would compute them. */
    struct Products
    {
        float msOver3a = 0.0f;       // Ms / (3 a), the anhysteretic slope at zero field
        float a15 = 0.0f;            // 15 a
        float msOverA = 0.0f;        // Ms / a
        float msTimesA = 0.0f;       // Ms a
        float alphaC = 0.0f;         // alpha c
        float minimumPinning = 0.0f; // 0.01 k
        float irreversible = 0.0f;   // 1 - c
        float pA = 0.0f;             // p A
        float pw = 0.0f;             // p w
    };
    Products products;

    float H = 0.0f;         // field
    float M = 0.0f;         // magnetisation, within +-Ms
    float previousH = 0.0f; // field of the previous sample

    /** Computes the integrator coefficients from leakHz and gainHz for the
        sample rate and the products of the other parameters, and clears the
        states. */
    void prepare (double sampleRate) noexcept;

    /** Clears H, M and previousH. */
    void reset() noexcept;

    /** One sample through the transformer. */
    float processSample (float x) noexcept;
};

} // namespace norvwirn
