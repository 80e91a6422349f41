#pragma once

#include "processor/Processor.h"

namespace pelmora::test
{
// Sets a parameter to a plain value (an index, 0/1, or a value in its own units) as a host would.
inline void setPlain (Processor& p, const char* id, float plain)
{
    auto* param = p.parameters.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}
} // namespace pelmora::test
