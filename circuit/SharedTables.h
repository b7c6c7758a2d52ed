#pragma once

namespace norvwirn
{

/** Makes sure the tables a channel strip's preparation needs exist: the 16 V
    and 19 V op-amp tables and the VCA table set. Those not yet built are
    built at the same time, one thread each, while the calling thread builds
    one of them and then waits for the others; returns when all three are
    ready. The tables remain the function-local statics of
    OpAmpTable::forSupply and VcaTableSet::instance, and each comes out bit
    for bit as a build on the calling thread alone would make it.

    Call it from the preparing thread, never from the audio thread. */
void prepareSharedTables();

} // namespace norvwirn
