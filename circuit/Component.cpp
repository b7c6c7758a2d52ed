/*
 * Stamps a two-terminal conductance into a nodal matrix, leaving out ground's nonexistent row and
 * column.
 */
#include "circuit/Component.h"

namespace wirn
{

void stampConductance (Matrix& m, int a, int b, double g)
{
    if (a >= 1)
        m (a - 1, a - 1) += g;
    if (b >= 1)
        m (b - 1, b - 1) += g;
    if (a >= 1 && b >= 1)
    {
        m (a - 1, b - 1) -= g;
        m (b - 1, a - 1) -= g;
    }
}

} // namespace wirn
