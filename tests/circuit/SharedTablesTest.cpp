/*
 * Checks that prepareSharedTables builds the 16 V and 19 V op-amp tables and the VCA table set. It
 * also checks that a second call keeps the same objects, and that each shared table equals one
 * constructed on this thread.
 */
#include "circuit/OpAmpTable.h"
#include "circuit/SharedTables.h"
#include "circuit/VcaTableSet.h"

#include <gtest/gtest.h>

using namespace norvwirn;

// This binary must build the shared tables through prepareSharedTables first:
// it holds this one test.
TEST (SharedTables, ConcurrentBuildsMatchBuildsOnTheCallingThreadBitForBit)
{
    prepareSharedTables();

    const auto& shared16 = OpAmpTable::forSupply (16.0);
    const auto& shared19 = OpAmpTable::forSupply (19.0);
    const auto& sharedVca = VcaTableSet::instance();

    // Asking again finds them built.
    prepareSharedTables();
    EXPECT_EQ (&OpAmpTable::forSupply (16.0), &shared16);
    EXPECT_EQ (&OpAmpTable::forSupply (19.0), &shared19);
    EXPECT_EQ (&VcaTableSet::instance(), &sharedVca);

    for (const auto* shared : { &shared16, &shared19 })
    {
        const OpAmpTable local (shared == &shared16 ? 16.0 : 19.0);
        EXPECT_EQ (local.step, shared->step);
        // Vector equality compares every element exactly, so the tables must match bit for bit.
        EXPECT_EQ (local.table, shared->table);
        EXPECT_EQ (local.integral, shared->integral);
    }

    const VcaTableSet localVca;
    EXPECT_EQ (localVca.step, sharedVca.step);
    EXPECT_EQ (localVca.tables, sharedVca.tables);
    EXPECT_EQ (localVca.integrals, sharedVca.integrals);
}
