#pragma once

#include "circuit/Component.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace circuittest
{

// A nonlinear element whose linearisation a test scripts. It records every
// iterate it is linearised at; the script receives the number of calls since
// the last clearRecord().
class ScriptedDevice : public wirn::Component
{
public:
    using Script = std::function<void (wirn::StampContext&, int call)>;

    ScriptedDevice (std::string name, Script stampScript, int extraUnknowns = 0)
        : Component (std::move (name)), script (std::move (stampScript)), extras (extraUnknowns)
    {
    }

    int numExtraUnknowns() const override { return extras; }
    bool isNonlinear() const override { return true; }
    void stamp (wirn::StampContext&, double) override {}

    void stampNonlinear (wirn::StampContext& context) override
    {
        const int call = static_cast<int> (iterates.size());
        iterates.push_back (*context.x);
        if (script)
            script (context, call);
    }

    void clearRecord() { iterates.clear(); }

    std::vector<std::vector<double>> iterates;

private:
    Script script;
    int extras;
};

} // namespace circuittest
